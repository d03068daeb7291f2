/*
 * Tests how definition text is split into keyed entries and how objects load from a definition
 * file. The parameterised cases wrap one value text in "K:[...]" and check the five value slots
 * and the count it gives. The ObjectsTest fixture writes a "chara" folder holding a two-part part
 * file, a textured .x mesh and its picture. It then loads a .cha definition through loadDefinition
 * into CHARA, OBJECTBASE or OBJECT and checks the model tree, outlines, scale, collision shape and
 * folder prefixes. LoadFailureTest writes broken model files and checks the one message box each
 * one raises, and that OBJECT still ends up loaded.
 */
#include "model/objects.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "model/definition_text.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::encoded;
using test::triangleMesh;

// One value text, the five slots expected back from it, and the count. The count takes in every
// comma-separated value, even past the fifth (SixValues gives 6), and it is 1 for empty text.
struct ValuesCase {
    std::string name;
    std::string text;
    std::vector<std::string> values;  // the five value slots
    std::int32_t count;
};

class DefinitionValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(DefinitionValuesTest, SplitsTheValueText) {
    // Wrapping the text in "K:[...]" makes every case exactly one entry, so only the value
    // splitting is under test.
    const DefinitionText parsed = parseDefinitionText("K:[" + GetParam().text + "]");
    ASSERT_EQ(parsed.entries.size(), 1u);
    const DefinitionEntry& entry = parsed.entries[0];
    EXPECT_EQ(std::vector<std::string>(entry.values.begin(), entry.values.end()), GetParam().values);
    EXPECT_EQ(entry.count, GetParam().count);
}

// A trailing comma adds no count ("a,b," gives 2), CR and LF inside a value are dropped, and a
// 130-character value is cut to its first 127.
INSTANTIATE_TEST_SUITE_P(
    Texts, DefinitionValuesTest,
    ::testing::Values(ValuesCase{"SixValues", "a,b,c,d,e,f", {"a", "b", "c", "d", "e"}, 6},
                      ValuesCase{"TrailingComma", "a,b,", {"a", "b", "", "", ""}, 2},
                      ValuesCase{"Empty", "", {"", "", "", "", ""}, 1},
                      ValuesCase{"LineBreaksDropped", "a\r\n,b", {"a", "b", "", "", ""}, 2},
                      ValuesCase{"LongValueCut", std::string(130, 'v'), {std::string(127, 'v'), "", "", "", ""}, 1}),
    testing_support::NameField());

TEST(DefinitionTextTest, EntriesFollowOneAnother) {
    // "SCALE:[0.5]" is 11 bytes, CR LF brings it to 13, "BOX:[hit.x,0,1.5]" to 30 and the next CR
    // LF to 32. So the unclosed "ANIME:[3,walk" starts at offset 32 and is not counted as an
    // entry.
    const DefinitionText parsed = parseDefinitionText("SCALE:[0.5]\r\nBOX:[hit.x,0,1.5]\r\nANIME:[3,walk");
    ASSERT_EQ(parsed.entries.size(), 2u);
    EXPECT_EQ(parsed.entries[1].key, "BOX");  // the line break before it is dropped
    EXPECT_EQ(parsed.unterminatedOffset, 32u);
    // The directory is everything up to and including the last backslash, and it is empty when
    // there is none.
    EXPECT_EQ(definitionDirectory("chara\\hero\\hero.cha"), "chara\\hero\\");
    EXPECT_EQ(definitionDirectory("hero.cha"), "");
}

// A folder "chara\" with a part-file model hero.mdl of two parts (a mesh with a texture on part 0,
// an empty part 1), an .x model, a collision cube and animations.
class ObjectsTest : public test::ModelFolderTest {
protected:
    // The dummy model is there so that .x models have something to hang on; hero.mdl is stored in
    // its encoded byte form.
    ObjectsTest() {
        writeDummyModel();
        folder.write("chara/body.x", triangleMesh("tex.bmp"));
        folder.write("chara/tex.bmp", render3d::test::plainPicture(0x336699));
        folder.write("chara/hero.mdl", encoded(heroModel("body.x")));
    }

    // Two used parts: part 0 is the root, carries the given .x file and has part 1 in the first of
    // its twenty child slots (-1 marks an empty slot), and part 1 names only its parent.
    static std::string heroModel(const std::string& xFile) {
        return "format part\nlastPartIndex 1\nrootIndex 0\npart 0\nused 1\nname \"body\"\nxFileName \"" + xFile +
               "\"\nchildren 1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\npart 1\nused 1\nparent 0\n";
    }

    // Every call rewrites the same chara/def.cha, so each load sees only its own text. The object
    // is returned even when loading fails, so that tests can look at what it kept.
    template <typename Object>
    std::unique_ptr<Object> load(const std::string& definition, bool expected = true) {
        folder.write("chara/def.cha", definition);
        auto object = std::make_unique<Object>(services);
        EXPECT_EQ(loadDefinition(*object, "chara\\def.cha"), expected);
        return object;
    }
};

TEST_F(ObjectsTest, APartFileModelLoadsWithOutlines) {
    const auto chara = load<CHARA>("MODEL:[hero.mdl]SCALE:[2.0]");
    EXPECT_TRUE(chara->loaded);
    EXPECT_FALSE(chara->isXModel);
    EXPECT_EQ(chara->scale, 2.0f);
    // The SCALE value is also carried into the tree as its treeScale.
    EXPECT_EQ(chara->tree.treeScale, 2.0f);
    EXPECT_EQ(chara->tree.fileName, "hero.mdl");
    EXPECT_EQ(chara->tree.rootIndex, 0);
    EXPECT_TRUE(chara->tree.hasOutline);
    const ModelPart& body = chara->tree.parts[0];
    EXPECT_EQ(body.mesh.vertexCount, 3);
    EXPECT_EQ(body.mesh.textureName, "tex.bmp");
    // A handle of 0 or more means the texture was registered with the canvas.
    EXPECT_GE(body.mesh.textureHandle, 0);
    // Outlines 0.125 / 2 thick along the normal (0, 0, -1).
    EXPECT_EQ(body.outlineMesh.vertices[1].z, -0.0625f);
    EXPECT_EQ(chara->tree.parts[1].parent, 0);
    // Part 1 names no .x file, so it keeps the vertex count -1 that means it has no mesh.
    EXPECT_EQ(chara->tree.parts[1].mesh.vertexCount, -1);
    // A slot past lastPartIndex 1 still reports meshSource 2, its own index.
    EXPECT_EQ(chara->tree.parts[2].meshSource, 2);
    // Loading points both the part-file prefix and the texture folder at the definition's
    // directory.
    EXPECT_EQ(folderPrefixes().partFile, "chara\\");
    EXPECT_EQ(canvas.textures.textureFolder(), "chara\\");
    EXPECT_TRUE(messageBoxes.empty());

    // Releasing gives the texture back.
    const int handle = body.mesh.textureHandle;
    // Resetting clears loaded and releases the texture, so the handle's record is no longer
    // loaded.
    resetObject(*chara);
    EXPECT_FALSE(chara->loaded);
    EXPECT_FALSE(canvas.textures.record(handle).loaded());
}

TEST_F(ObjectsTest, WithoutScaleTheOutlineIsAnEighthThick) {
    const auto object = load<OBJECTBASE>("MODEL:[hero.mdl]");
    EXPECT_EQ(object->scale, 1.0f);
    // At scale 1 the outline is the full 0.125; at SCALE 2.0 the earlier test got half of that, so
    // the thickness is divided by the scale.
    EXPECT_EQ(object->tree.parts[0].outlineMesh.vertices[1].z, -0.125f);
}

TEST_F(ObjectsTest, AnXModelHangsOnTheDummy) {
    // A file named with an upper-case .MDL that holds .x text loads as an .x model, its mesh hung
    // on part 0 of dummy.mdl.
    folder.write("chara/hero.MDL", triangleMesh());
    const auto object = load<OBJECTBASE>("MODEL:[hero.MDL]");
    EXPECT_TRUE(object->isXModel);
    EXPECT_EQ(object->tree.fileName, "dummy.mdl");
    EXPECT_EQ(object->tree.parts[0].used, 1);
    EXPECT_EQ(object->tree.parts[0].mesh.vertexCount, 3);
    EXPECT_EQ(object->tree.parts[0].outlineMesh.vertexCount, 3);
    EXPECT_TRUE(object->tree.hasOutline);
    EXPECT_EQ(folderPrefixes().xFile, "chara\\");
}

TEST_F(ObjectsTest, TheGamesOwnDummyModelMakesPartZeroTheRoot) {
    // The game's own dummy file is copied over the fixture's, and part 0 must come out as the root
    // with no parent.
    std::ifstream dummy(DEMO_DUMMY_MODEL, std::ios::binary);
    folder.write("system/dummy/dummy.mdl", std::string(std::istreambuf_iterator<char>(dummy), {}));
    folder.write("chara/ball.x", triangleMesh());
    const auto object = load<OBJECTBASE>("MODEL:[ball.x]");
    EXPECT_EQ(object->tree.rootIndex, 0);
    EXPECT_EQ(object->tree.parts[0].parent, -1);
    EXPECT_EQ(object->tree.parts[0].mesh.vertexCount, 3);
}

TEST_F(ObjectsTest, ScaleAndBoxGiveTheShapeItsOffset) {
    folder.write("chara/hit.x", triangleMesh());
    // The box path is joined to the definition directory, and its numbers give the offset (0, 1.5,
    // 0), which hitShape copies. The one triangle gives one plane, and its farthest corner, 1 from
    // the origin, gives the radius 1 × 0.5.
    const auto object = load<OBJECT>("MODEL:[hero.mdl]SCALE:[0.5]\r\nBOX:[hit.x,0,1.5]");
    EXPECT_EQ(object->scale, 0.5f);
    EXPECT_EQ(object->boxPath, "chara\\hit.x");
    EXPECT_EQ(object->boxOffset, (std::array<float, 3>{0, 1.5f, 0}));
    EXPECT_EQ(object->hitShape.offset.y, 1.5f);
    EXPECT_EQ(object->hitShape.planeCount, 1);
    EXPECT_EQ(object->hitShape.radius, 0.5f);  // the farthest corner, scaled
}

TEST_F(ObjectsTest, AnUnknownKeyIsIgnored) {
    // " MODEL" is not "MODEL": the model stays empty.
    const auto base = load<OBJECTBASE>(" MODEL:[hero.mdl]", false);
    EXPECT_EQ(base->modelName, "");
    // With the same text, CHARA's load still reports success even though its tree has no mesh.
    const auto chara = load<CHARA>(" MODEL:[hero.mdl]");
    EXPECT_EQ(chara->tree.parts[0].mesh.vertexCount, -1);
}

TEST_F(ObjectsTest, AnimeEntriesNameTheirSets) {
    const auto chara = std::make_unique<CHARA>(services);
    const DefinitionValues values{"3", "walk.anm", "", "", ""};
    // handleKey returns 1 for a key it takes and 0 otherwise. For ANIME the first value is the set
    // index and the second is the file name. Index 30 and an empty name are still taken, while
    // SOUND is not, and OBJECT does not take ANIME at all.
    EXPECT_EQ(chara->handleKey("ANIME", values, 2), 1);
    EXPECT_EQ(chara->animeNames[3], "walk.anm");
    EXPECT_EQ(chara->handleKey("ANIME", {"30", "far.anm"}, 2), 1);
    EXPECT_EQ(chara->handleKey("ANIME", {"4", ""}, 1), 1);
    EXPECT_EQ(chara->animeNames[4], "");
    EXPECT_EQ(chara->handleKey("SOUND", values, 2), 0);
    const auto object = std::make_unique<OBJECT>(services);
    EXPECT_EQ(object->handleKey("ANIME", values, 2), 0);
}

TEST_F(ObjectsTest, ADefinitionWithoutFolderLooksInTheGameFolder) {
    folder.write("body.x", triangleMesh());
    folder.write("top.cha", "MODEL:[body.x]");
    const auto object = std::make_unique<OBJECTBASE>(services);
    // With no directory in the definition path, MODEL is looked up at the game folder's root.
    EXPECT_TRUE(loadDefinition(*object, "top.cha"));
    EXPECT_EQ(object->definitionDir, "");
    EXPECT_FALSE(loadDefinition(*object, "missing.cha"));
    // A failed load of a missing definition leaves the earlier successful load standing.
    EXPECT_TRUE(object->loaded);
}

// One broken model, set up by the fields below, and the detail text expected after the fixed
// message prefix.
struct FailureCase {
    std::string name;
    std::string modelText;  // modeltext's text of chara/bad.mdl; none written when empty
    std::size_t cutTo;      // the file cut to this many bytes; 0 for whole
    bool nameWithoutNul;    // part 0's name field filled to its end
    std::string messageBox;
};

class LoadFailureTest : public ObjectsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailureTest, ShowsWhatFailed) {
    const FailureCase& c = GetParam();
    // painted.x points at a picture that is never written; the MissingTexture case uses it.
    folder.write("chara/painted.x", triangleMesh("nothere.bmp"));
    if (!c.modelText.empty()) {
        std::string bytes = encoded(c.modelText);
        if (c.cutTo != 0) bytes.resize(c.cutTo);
        // This writes 257 'n' bytes over part 0's name field, so the field has no terminating NUL
        // and the file keeps its length.
        if (c.nameWithoutNul) bytes.replace(part_layout::kHeaderBytes + part_layout::kName, 257, 257, 'n');
        folder.write("chara/bad.mdl", bytes);
    }
    const auto object = load<OBJECTBASE>("MODEL:[bad.mdl]", false);
    // Exactly one message box is raised, made of the fixed prefix and the case's detail.
    EXPECT_EQ(messageBoxes, (std::vector<std::string>{"ファイルが読み込めませんでした。: " + c.messageBox}));
    // OBJECT's build stands whatever the model gave.
    const auto withShape = load<OBJECT>("MODEL:[bad.mdl]");
    // It is the same file that OBJECTBASE refused above.
    EXPECT_TRUE(withShape->loaded);
}

// The header of a one-part file whose part 0 is used; cases append lines to it or use it as it
// stands.
const std::string kOnePart = "format part\nlastPartIndex 0\nrootIndex 0\npart 0\nused 1\n";

// A missing part file and structurally bad ones (counts or indices out of range, records cut at
// 1000 bytes, a name with no NUL) report only the file name. A missing .x reports its path with
// the definition directory, and a missing texture reports only its bare name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailureTest,
    ::testing::Values(
        FailureCase{"MissingPartFile", "", 0, false, "bad.mdl"},
        FailureCase{"MissingXFile", kOnePart + "xFileName \"gone.x\"\n", 0, false,
                    "chara\\gone.xが見つかりませんでした。"},
        FailureCase{"MissingTexture", kOnePart + "xFileName \"painted.x\"\n", 0, false,
                    "nothere.bmpが見つかりませんでした。"},
        FailureCase{"LastPartIndexOutOfRange", "format part\nlastPartIndex 100\nrootIndex 0\n", 0, false, "bad.mdl"},
        FailureCase{"RootOutOfRange", "format part\nlastPartIndex 0\nrootIndex -2\n", 0, false, "bad.mdl"},
        FailureCase{"ChildOutOfRange",
                    kOnePart + "children 100 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n", 0, false,
                    "bad.mdl"},
        FailureCase{"ShortRecords", "format part\nlastPartIndex 1\nrootIndex 0\n", 1000, false, "bad.mdl"},
        FailureCase{"NameWithoutNul", kOnePart, 0, true, "bad.mdl"}),
    testing_support::NameField());

}  // namespace
}  // namespace model
