/*
 * Tests the modeltext conversion between binary part and animation files and their text form, and
 * the file checker beside it. In the round-trip tests, files with every field set are encoded by
 * the model library, decodeFile turns them into text, and encodeText must turn that text back into
 * the same bytes. Hand-written texts show that fields left out get their defaults. Parameterised
 * cases pin the exact error message for each kind of bad text, and a line of checkFile's report
 * for each kind of file. guessCheckKind is tried on file names and leading bytes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "model/anime_file.h"
#include "model/part_file.h"
#include "tests/support/test_cases.h"
#include "tools/modeltext/model_check.h"
#include "tools/modeltext/model_text.h"
#include "tools/modeltext/text_syntax.h"

namespace modeltext {
namespace {

// A text that fails to encode fails the test with the conversion's error, but its output is still
// returned, so the caller's comparison reports too.
std::string encodedOrFail(const std::string& text) {
    const Conversion conversion = encodeText(text);
    EXPECT_TRUE(conversion.ok) << conversion.error;
    return conversion.output;
}

// Reads the whole file as bytes. A file that cannot be opened reads as an empty string, so the
// comparison that follows fails rather than this call.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A part file whose every field, ignored field, name tail and trailing byte is set.
model::PartFile busyPartFile() {
    // Only record 1 has every field set. Records 0 and 2 keep the defaults for most fields, so the
    // text has to leave those fields out and still encode back to the same bytes.
    model::PartFile file;
    file.lastPartIndex = 2;
    file.rootIndex = 1;
    file.records.resize(3);
    model::PartRecord& r = file.records[1];
    r.used = 7;
    r.name = model::nameField("\x83\x7B\x83\x66\x83\x42");  // ボディ in Shift-JIS
    // A byte after the name's end fills the name's tail, which the text writes as a nameTail line
    // straight after the name.
    r.name[200] = '\x05';
    r.xFileName = model::nameField("parts\\body.x");
    r.parent = -1;
    // Entries such as 5 and 99 name records that do not exist, and the round trip must carry them
    // through unchanged.
    r.children = {2, 0, -1, 5, 99, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3};
    // Negative zero and the smallest denormal check that the float text keeps the sign of zero and
    // the smallest magnitude: "0.1 -0 1e-45".
    r.axisX = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min()};
    r.baseRotation = {90, 180, 270};
    r.animRotation = {1, 2, 3};
    r.pivot = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::max(), 1e-7f};
    // Two NaN bit patterns. The text must keep their exact bits, which it writes as nan: followed
    // by the hexadecimal pattern.
    r.position = {std::bit_cast<float>(0x7FC00123u), std::bit_cast<float>(0xFFFFFFFFu), 3.14159274f};
    r.jointPoint = {0, 0, 0.5f};
    // A lone lead byte is not a whole character, so the text writes it as the escape \x81.
    file.records[2].name = model::nameField("\x81");  // half a Shift-JIS character
    file.records[2].xFileName = model::nameField("a\"b\\c\x01");
    // The trailing bytes hold a zero byte, so the string is built with an explicit length of 3.
    file.trailing = std::string("\0\xff\x10", 3) + std::string(40, 'z');
    return file;
}

model::AnimeFile busyAnimeFile() {
    model::AnimeFile file;
    file.modelName = model::nameField("Hero.mdl");
    // A byte past the name's end, which comes back through the modelNameTail line.
    file.modelName[256] = 'x';
    file.lastTrackIndex = 4;
    // Not zero, so the text gets an unused line; animeFileText writes that line only for a nonzero
    // value.
    file.unused = -9;
    file.tracks.resize(5);
    // Values in the order of kKeyFields, as the expected "padding11 9" shows; padding26 is
    // nonzero, so it is written too.
    file.tracks[1][0] = {0, 1, 2, 3, 4, -5, 0, 9, 0.25f, -0.5f, 1e30f, 7, 65535};
    file.tracks[1][29] = {-1, 0, 0, 0, 1, 1, 1, 0, 0, 0, -0.0f, -1, 0};  // differs only in the sign of zero
    // The extreme values of the int16 and int8 fields.
    file.tracks[3][5] = {-32768, 32767, 0, 0, 127, -128, 1, 0, 0, 0, 0, -1, 0};
    file.frameCount = 123;
    // Three bytes, which fit on one trailing line; each trailing line holds at most 32 bytes.
    file.trailing = "end";
    return file;
}

TEST(ModeltextTest, EveryPartFieldComesBackByteForByte) {
    const std::string bytes = model::encodePartFile(busyPartFile());
    const Conversion text = decodeFile(FileKind::Part, bytes);
    ASSERT_TRUE(text.ok) << text.error;
    // The Shift-JIS name appears in the text as UTF-8 and is followed directly by its nameTail
    // line.
    EXPECT_NE(text.output.find("name \"ボディ\"\nnameTail"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("name \"\\x81\""), std::string::npos);
    EXPECT_NE(text.output.find("xFileName \"a\\\"b\\\\c\\x01\""), std::string::npos);
    EXPECT_NE(text.output.find("position nan:0x7fc00123 nan:0xffffffff 3.1415927"), std::string::npos);
    EXPECT_NE(text.output.find("axisX 0.1 -0 1e-45"), std::string::npos);
    EXPECT_EQ(text.output.find("animRotation 0 0 0"), std::string::npos);  // zero: left out
    EXPECT_EQ(encodedOrFail(text.output), bytes);
}

TEST(ModeltextTest, EveryAnimationFieldComesBackByteForByte) {
    const std::string bytes = model::encodeAnimeFile(busyAnimeFile());
    const Conversion text = decodeFile(FileKind::Anime, bytes);
    ASSERT_TRUE(text.ok) << text.error;
    // A padding field appears only because it is nonzero; keyLine leaves zero paddings out.
    EXPECT_NE(text.output.find("padding11 9"), std::string::npos);
    EXPECT_NE(text.output.find("modelNameTail"), std::string::npos);
    EXPECT_EQ(text.output.find("track 0"), std::string::npos);  // unused keys only: left out
    EXPECT_EQ(encodedOrFail(text.output), bytes);
}

TEST(ModeltextTest, AHandWrittenTextFillsWhatItLeavesOut) {
    const std::string bytes = encodedOrFail(
        "# a two-part model\nformat part\nlastPartIndex 1\nrootIndex 0\n\npart 1\nname \"足\"\nparent 0\n"
        "position 0 -1.5 0\n");
    const model::PartFileParse parse = model::parsePartFile(bytes);
    ASSERT_TRUE(parse.accepted()) << parse.refusal;
    // The text never names part 0, so part 0 must come back as a default record.
    EXPECT_EQ(parse.file.records[0], model::PartRecord{});
    // The UTF-8 name in the text is stored in the file as its Shift-JIS bytes.
    EXPECT_EQ(model::nameText(parse.file.records[1].name), "\x91\xab");
    EXPECT_EQ(parse.file.records[1].position[1], -1.5f);
    // axisZ is not in the text, and it comes back as the default 0 0 1, a default that is not all
    // zero.
    EXPECT_EQ(parse.file.records[1].axisZ, (model::Float3{0, 0, 1}));

    const std::string anime =
        encodedOrFail("format anime\nversion 1\nmodelName \"a.mdl\"\nlastTrackIndex 0\ntrack 0\nkey 3 frame 8\n");
    const model::AnimeFileParse animeParse = model::parseAnimeFile(anime);
    ASSERT_TRUE(animeParse.accepted());
    EXPECT_EQ(animeParse.file.tracks[0][3].frame, 8);
    // Key 3 names only its frame, so meshSource keeps the -1 of a default key, the value keyOf
    // starts from.
    EXPECT_EQ(animeParse.file.tracks[0][3].meshSource, -1);
}

TEST(ModeltextTest, TheDemosDummyModelIsItsText) {
    // The demo's text form must encode to the stored binary byte for byte.
    const std::string file = readFile(DEMO_DUMMY_FOLDER "/dummy.mdl");
    EXPECT_EQ(encodedOrFail(readFile(DEMO_DUMMY_FOLDER "/dummy.mdl.txt")), file);
    const model::PartFileParse parse = model::parsePartFile(file);
    ASSERT_TRUE(parse.accepted());
    EXPECT_EQ(parse.file.rootIndex, 0);
    EXPECT_EQ(parse.file.records.size(), 1u);
    EXPECT_EQ(parse.file.records[0].parent, -1);
    EXPECT_EQ(model::nameText(parse.file.records[0].xFileName), "");
}

struct TextErrorCase {
    std::string name;
    std::string text;
    std::string error;
};

class TextErrorTest : public ::testing::TestWithParam<TextErrorCase> {};

// Each bad text must fail with exactly the expected message, including its line number.
TEST_P(TextErrorTest, NamesTheLine) {
    const Conversion conversion = encodeText(GetParam().text);
    EXPECT_FALSE(conversion.ok);
    EXPECT_EQ(conversion.error, GetParam().error);
}

// Each case is named by its name field through NameField. In NameTooLong, 257 letters come to 258
// bytes with the name's end, one more than the 257-byte field holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextErrorTest,
    ::testing::Values(TextErrorCase{"NoFormat", "lastPartIndex 0\n",
                                    "line 1: the text begins with \"format part\" or \"format anime\""},
                      TextErrorCase{"UnknownField", "format part\nlastPartIndex 0\nrootIndex 0\npart 0\ncolour 1\n",
                                    "line 5: a part has no field colour"},
                      TextErrorCase{"ByteOutOfRange", "format part\nlastPartIndex 0\nrootIndex 0\npart 0\nused 256\n",
                                    "line 5: 256 is outside 0 … 255"},
                      TextErrorCase{"NotANumber", "format part\nlastPartIndex 0\nrootIndex 0\npart 0\npivot 1 x 2\n",
                                    "line 5: \"x\" is not a number"},
                      TextErrorCase{"PartPastTheLast", "format part\nlastPartIndex 0\nrootIndex 0\npart 1\n",
                                    "line 4: part 1 is past lastPartIndex"},
                      TextErrorCase{"TwicePart", "format part\nlastPartIndex 1\nrootIndex 0\npart 1\npart 1\n",
                                    "line 5: part 1 is given twice (first on line 4)"},
                      TextErrorCase{
                          "NameTooLong",
                          "format part\nlastPartIndex 0\nrootIndex 0\npart 0\nname \"" + std::string(257, 'a') + "\"\n",
                          "line 5: the name and its tail need 258 bytes; the field has 257"},
                      TextErrorCase{"NotShiftJis", "format anime\nmodelName \"😀\"\nlastTrackIndex 0\n",
                                    "line 2: \"😀\" cannot be written in Shift-JIS"},
                      TextErrorCase{"KeyFieldUnknown", "format anime\nlastTrackIndex 0\ntrack 0\nkey 0 speed 3\n",
                                    "line 4: a key has no field speed"},
                      TextErrorCase{"OpenQuote", "format anime\nmodelName \"a\nlastTrackIndex 0\n",
                                    "line 2: a quoted name has no closing quote"}),
    testing_support::NameField());

struct CheckCase {
    std::string name;
    CheckKind kind;
    std::string bytes;
    bool accepted;
    // says only has to occur somewhere in the report.
    std::string says;  // a line of the report
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTest, SaysWhatTheRuntimeReads) {
    const CheckReport report = checkFile(GetParam().kind, GetParam().bytes);
    EXPECT_EQ(report.accepted, GetParam().accepted);
    EXPECT_NE(report.text.find(GetParam().says), std::string::npos) << report.text;
}

const std::string kBrokenMesh =
    "xof 0302txt 0032\r\nMesh {\r\n3;\r\n0;0;0;,\r\n1;0;0;,\r\n0;1;0;;\r\n"
    "2;\r\n5;0,1,2,0,1;,\r\n3;0,1,9;;\r\n}\r\n";

// Cases expected with false are refusals of the whole file. Cases expected with true report
// problems that are ignored while the file is still read.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTest,
    ::testing::Values(
        CheckCase{"MeshCountBeyondTheFile", CheckKind::XMesh, "Mesh {\r\n40;\r\n0;0;0;;\r\n}\r\n", false,
                  "refused: line 2: 40 positions cannot be held by the 15 bytes left"},
        CheckCase{"MeshWithoutTemplate", CheckKind::XMesh, "Frame {\r\n}\r\n", false,
                  "refused: line 1: no line begins a Mesh template"},
        CheckCase{"MeshFaceCorners", CheckKind::XMesh, kBrokenMesh, true, "line 8: face 0 has 5 corners: no triangle"},
        CheckCase{"MeshFaceIndex", CheckKind::XMesh, kBrokenMesh, true,
                  "line 9: face 1 names a position that does not exist"},
        CheckCase{"PartShort", CheckKind::Part, std::string("\0\0\0\0\0\0\0\0", 8), false,
                  "offset 8: the file has 8 bytes; its 1 records need 703"},
        CheckCase{"AnimeVersion", CheckKind::Anime, std::string("\2\0\0\0", 4), false,
                  "(the set stays as it was): offset 0: version 2 is not 1"},
        CheckCase{"DefinitionEntries", CheckKind::Definition, "MODEL:[a.x]\r\n ANIME:[40,w.anm]\r\nBOX:[h.x,1", true,
                  "line 2: unknown key \" ANIME\": ignored"},
        CheckCase{"DefinitionUnterminated", CheckKind::Definition, "MODEL:[a.x]\r\nBOX:[h.x,1", true,
                  "line 2: an entry without ']' is ignored"}),
    testing_support::NameField());

TEST(ModeltextTest, GuessesTheKindOfAFile) {
    // File extensions match regardless of case, and backslash paths are accepted. Without a known
    // extension, a leading "xof" means a mesh and a leading 32-bit 1 means an animation.
    EXPECT_EQ(guessCheckKind("a\\B.X", ""), CheckKind::XMesh);
    EXPECT_EQ(guessCheckKind("hero", "xof 0302txt"), CheckKind::XMesh);
    EXPECT_EQ(guessCheckKind("hero.MDL", ""), CheckKind::Part);
    EXPECT_EQ(guessCheckKind("walk", std::string("\1\0\0\0", 4)), CheckKind::Anime);
    EXPECT_EQ(guessCheckKind("hero.cha", "MODEL:[a.x]"), CheckKind::Definition);
}

}  // namespace
}  // namespace modeltext
