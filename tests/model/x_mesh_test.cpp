/*
 * Tests the .x mesh reader. readXMeshText scans the text of a Mesh template into XMeshData
 * (positions, faces, materials, normals, texture names) and builds from it a MeshBuffer of
 * triangles with colours, normals and texture coordinates. Quads are split into two triangles, and
 * each problem it meets is passed to a note callback. readXMeshTextWithOutline also builds a hull
 * pushed out along the averaged normals, and readXMesh reads a file through the game folder. The
 * departure cases feed text the format does not allow and check that reading stays bounded, either
 * refusing the mesh or dropping what it cannot use.
 */
#include "model/x_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/model/model_fixtures.h"
#include "tests/support/test_cases.h"

namespace model {
namespace {

using test::crlf;
using test::triangleMesh;

// Everything one read produces: the parsed record, the built buffer and the notes in the order
// they were raised.
struct MeshRead {
    XMeshData record;
    MeshBuffer target;
    std::vector<XMeshNote> notes;
};

// The default alpha of 1 leaves the material alphas as they are.
MeshRead readText(const std::string& text, float alpha = 1.0f) {
    MeshRead read;
    readXMeshText(read.record, text, read.target, alpha,
                  [&read](const XMeshNote& note) { read.notes.push_back(note); });
    return read;
}

// Vertex positions as "x,y,z" texts.
std::vector<std::string> positions(const MeshBuffer& buffer) {
    std::vector<std::string> out;
    for (const auto& v : buffer.vertices) {
        char text[64];
        // %g prints 1.0 as "1", so the positions can be compared as short exact strings.
        std::snprintf(text, sizeof text, "%g,%g,%g", v.x, v.y, v.z);
        out.emplace_back(text);
    }
    return out;
}

// Four positions and one four-corner face. An empty material list leaves only a blank line before
// the closing brace.
std::string quadMesh(const std::string& materialList = "") {
    return crlf({"Mesh {", "4;", "0;0;0;,", "1;0;0;,", "1;1;0;,", "0;1;0;;", "1;", "4;0,1,2,3;;", materialList, "}"});
}

TEST(XMeshTest, OneTriangleTakesItsMaterialsColour) {
    const MeshRead read = readText(triangleMesh());
    ASSERT_EQ(read.target.vertexCount, 3);
    for (const D3DLVERTEX& v : read.target.vertices) {
        // The fixture's faceColor 1, 0.5, 0, 1 packs as A FF, R FF, G 0.5 × 255 = 127.5 kept as
        // 7F, and B 00.
        EXPECT_EQ(v.color, 0xFFFF7F00u);
        // Black emissive, with the alpha byte at FF.
        EXPECT_EQ(v.specular, 0xFF000000u);
        EXPECT_EQ(v.tu, 0.0f);  // untextured: no coordinates
    }
    EXPECT_EQ(positions(read.target), (std::vector<std::string>{"0,0,0", "1,0,0", "0,1,0"}));
    // Taken from the mesh's normal list, whose face points every corner at the one normal.
    EXPECT_EQ(read.target.vertexNormals[2].z, -1.0f);
    EXPECT_EQ(read.target.textureName, "");
    EXPECT_EQ(read.target.textureHandle, -1);
    // faceColor → ambient, power, specularColor → diffuse, emissiveColor → specular.
    EXPECT_EQ(read.record.materials[0].ambient.g, 0.5f);
    EXPECT_EQ(read.record.materials[0].power, 5.0f);
    // One material index for each built vertex.
    EXPECT_EQ(read.record.vertexMaterials, (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(XMeshTest, AQuadMakesTwoTriangles) {
    const MeshRead read = readText(quadMesh());
    // The quad splits into corners 0,1,2 and 0,2,3.
    EXPECT_EQ(positions(read.target), (std::vector<std::string>{"0,0,0", "1,0,0", "1,1,0", "0,0,0", "1,1,0", "0,1,0"}));
    // No material list: the all-zero material.
    EXPECT_EQ(read.target.vertices[0].color, 0u);
}

// Face 0 uses material 0 (alpha 0.5, a.bmp) and face 1 uses material 1 (alpha 1, a path with
// directories).
TEST(XMeshTest, TheLastTexturedMaterialGivesTheMeshItsTexture) {
    const std::string text = crlf({"Mesh {",
                                   "3;",
                                   "0;0;0;,",
                                   "1;0;0;,",
                                   "0;1;0;;",
                                   "2;",
                                   "3;0,1,2;,",
                                   "3;0,2,1;;",
                                   "MeshMaterialList {",
                                   "2;",
                                   "2;",
                                   "0,",
                                   "1;;",
                                   "Material {",
                                   "1;1;1;0.5;;",
                                   "0;",
                                   "0;0;0;;",
                                   "0;0;0;;",
                                   "TextureFilename {",
                                   "\"a.bmp\";",
                                   "}",
                                   "}",
                                   "Material {",
                                   "1;1;1;1;;",
                                   "0;",
                                   "0;0;0;;",
                                   "0;0;0;;",
                                   "TextureFilename {",
                                   "\"b\\\\c\\\\tex.bmp\";",
                                   "}",
                                   "}",
                                   "}",
                                   "MeshTextureCoords {",
                                   "3;",
                                   "0.0;0.0;,",
                                   "0.5;0.0;,",
                                   "0.0;0.25;;",
                                   "}",
                                   "}"});
    const MeshRead read = readText(text, 0.5f);
    EXPECT_EQ(read.target.textureName, "tex.bmp");
    // The record keeps the raw quoted text, doubled backslashes and all, while the material list
    // and the buffer keep only the part after the last backslash.
    EXPECT_EQ(read.record.textureNames[1], "b\\\\c\\\\tex.bmp");
    EXPECT_EQ(read.record.materialTextureNames, (std::vector<std::string>{"a.bmp", "tex.bmp"}));
    // Textured faces are white with the face alpha times the given alpha, and carry coordinates.
    EXPECT_EQ(read.target.vertices[0].color, 0x3FFFFFFFu);
    EXPECT_EQ(read.target.vertices[3].color, 0x7FFFFFFFu);
    // The second coordinate pair (0.5, 0.0) gives vertex 1's tu.
    EXPECT_EQ(read.target.vertices[1].tu, 0.5f);
    EXPECT_EQ(read.target.vertices[0].specular, 0x7F000000u);
}

TEST(XMeshTest, TextureFilenameMustFollowTheMaterialDirectly) {
    std::string text = triangleMesh("tex.bmp");
    const std::string tag = "   TextureFilename {";
    // A blank line between the material and its TextureFilename is enough to lose the texture.
    text.insert(text.find(tag), "\r\n");
    EXPECT_EQ(readText(text).target.textureName, "");
    EXPECT_EQ(readText(triangleMesh("tex.bmp")).target.textureName, "tex.bmp");
}

struct MeshLineCase {
    std::string name;
    std::string meshLine;
    bool found;
};

class MeshLineTest : public ::testing::TestWithParam<MeshLineCase> {};

TEST_P(MeshLineTest, FindsTheMeshTemplateLine) {
    std::string text = triangleMesh();
    // Replaces the 11 characters "Mesh body {" with the case's line. When no template line is
    // found, the buffer keeps the vertex count -1.
    text.replace(text.find("Mesh body {"), 11, GetParam().meshLine);
    EXPECT_EQ(readText(text).target.vertexCount, GetParam().found ? 3 : -1);
}

// Leading spaces and spaces between letters are accepted. A tab, a brace on the next line or a
// "template" prefix are not.
INSTANTIATE_TEST_SUITE_P(Lines, MeshLineTest,
                         ::testing::Values(MeshLineCase{"Indented", "  Mesh body {", true},
                                           MeshLineCase{"SpacesInside", "M e s h{", true},
                                           MeshLineCase{"BraceOnNextLine", "Mesh\r\n{", false},
                                           MeshLineCase{"TemplateDeclaration", "template Mesh {", false},
                                           MeshLineCase{"Tab", "\tMesh {", false}),
                         testing_support::NameField());

TEST(XMeshTest, ANumberAtALineEndJoinsTheNextLine) {
    // "0.0" + "5;" is the one token 0.05.
    std::string text = triangleMesh();
    // Splits the second position after its last number, so "0.0" and "5" join into its z.
    text.replace(text.find(" 1.0;0.0;0.0;,"), 14, " 1.0;0.0;0.0\r\n5;,");
    const MeshRead read = readText(text);
    EXPECT_FLOAT_EQ(read.record.positions[1].z, 0.05f);
}

TEST(XMeshTest, LineFeedsAloneReadLikeCrLf) {
    std::string lf = triangleMesh();
    // Erasing one character where each "\r\n" starts removes the CR and leaves the LF.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    const MeshRead a = readText(triangleMesh());
    const MeshRead b = readText(lf);
    ASSERT_EQ(b.target.vertexCount, 3);
    // The two buffers must be identical byte for byte.
    EXPECT_EQ(std::memcmp(a.target.vertices.data(), b.target.vertices.data(), 3 * sizeof(D3DLVERTEX)), 0);
    // Text after the last line break is not read: without the break the closing brace is lost
    // (harmless), and a mesh cut inside its numbers reads no further than its last whole line.
    EXPECT_EQ(readText(crlf({"Mesh {", "3;"}) + "0;0;0;,1;0;0;,0;1;0;;").notes.front().empties, true);
}

TEST(XMeshTest, TheOutlineStandsOutAlongTheAveragedNormal) {
    const std::string text = crlf(
        {"Mesh {", "3;", "0;0;0;,",       "1;0;0;,",    "0;0;1;;",     "1;",      "3;0,1,2;;", "MeshMaterialList {",
         "1;",     "1;", "0;;",           "Material {", "1;1;1;0.5;;", "0;",      "0;0;0;;",   "0;0;0;;",
         "}",      "}",  "MeshNormals {", "2;",         "0;1;0;,",     "0;3;0;;", "1;",        "3;0,1,1;;",
         "}",      "}"});
    XMeshData record;
    MeshBuffer target, outline;
    readXMeshTextWithOutline(record, text, target, outline, 0.25f, 1.0f);
    ASSERT_EQ(outline.vertexCount, 3);
    EXPECT_EQ(positions(outline), (std::vector<std::string>{"0,0.25,0", "1,0.25,0", "0,0.25,1"}));
    // White with the material alpha 0.5 → 0x7F. The outline carries no texture even when the mesh
    // has one.
    EXPECT_EQ(outline.vertices[0].color, 0x7FFFFFFFu);
    EXPECT_EQ(outline.textureHandle, -1);
    EXPECT_EQ(outline.textureName, "");
}

// The sums of the corner normals at each position, added in face and corner order as the engine
// always added them (once per corner, over every face): the linear hull must give the same bits.
TEST(XMeshTest, OutlineSumsMatchTheCornerByCornerSums) {
    // Five positions, with position 4 shared by three faces, one quad and unround normals.
    // Together they make any change in the order of float additions show up in the bits.
    std::vector<std::string> lines = {"Mesh {",
                                      "5;",
                                      "0;0;0;,",
                                      "1;0;0;,",
                                      "1;1;0;,",
                                      "0;1;0;,",
                                      "2;2;2;;",
                                      "4;",
                                      "3;0,1,2;,",
                                      "4;0,2,3,4;,",
                                      "3;4,1,0;,",
                                      "3;2,3,4;;",
                                      "MeshNormals {",
                                      "4;",
                                      "0.1;0.7;0.3;,",
                                      "0.3;-0.2;0.9;,",
                                      "-0.6;0.45;0.01;,",
                                      "0.33;0.33;0.34;;",
                                      "4;",
                                      "3;0,1,2;,",
                                      "4;3,2,1,0;,",
                                      "3;1,1,3;,",
                                      "3;2,0,3;;",
                                      "}",
                                      "}"};
    XMeshData record;
    MeshBuffer target, outline;
    readXMeshTextWithOutline(record, crlf(lines), target, outline, 0.5f, 1.0f);
    std::size_t out = 0;
    // The same split into 0,1,2 and 0,2,3 that the reader applies to quads.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (const XFace& face : record.faces) {
        for (int k = 0; k < (face.n == 4 ? 6 : 3); ++k) {
            const int p = face.index[order[k]];
            D3DVECTOR sum{};
            // Every corner of every face that uses position p adds its own normal, in face order
            // and then corner order.
            for (std::size_t g = 0; g < record.faces.size(); ++g) {
                for (int c = 0; c < record.faces[g].n; ++c) {
                    if (record.faces[g].index[c] != p) continue;
                    const D3DVECTOR& n = record.normals[record.normalFaces[g].index[c]];
                    sum.x += n.x;
                    sum.y += n.y;
                    sum.z += n.z;
                }
            }
            // The length is taken in double from the float sum of squares and then cast back to
            // float, so that EXPECT_EQ can demand exact equality.
            const float length = static_cast<float>(std::sqrt(double{sum.x * sum.x + sum.y * sum.y + sum.z * sum.z}));
            const D3DLVERTEX& v = outline.vertices[out++];
            EXPECT_EQ(v.x, record.positions[p].x + 0.5f * (sum.x / length));
            EXPECT_EQ(v.y, record.positions[p].y + 0.5f * (sum.y / length));
            EXPECT_EQ(v.z, record.positions[p].z + 0.5f * (sum.z / length));
        }
    }
    // Faces of 3, 4, 3 and 3 corners give 3 + 6 + 3 + 3 = 15 outline vertices.
    EXPECT_EQ(out, 15u);
}

// What the format does not allow, and what the reader makes of it.
struct DepartureCase {
    // One replacement in the triangle mesh and what the reader must make of it.
    std::string name;
    std::string from, to;  // replaced in the triangle mesh
    int vertexCount;
    std::uint32_t colour;  // of vertex 0, when there is one
    bool refused;
};

class DepartureTest : public ::testing::TestWithParam<DepartureCase> {};

TEST_P(DepartureTest, ReadsWithoutGoingOutside) {
    const DepartureCase& c = GetParam();
    std::string text = triangleMesh();
    const std::size_t at = text.find(c.from);
    // The first match is replaced; a fixture change that removes the text must fail here rather
    // than pass without being tested.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    const MeshRead read = readText(text);
    // -1 means the mesh was refused and no buffer was built; 0 means it was read but none of its
    // faces were usable.
    EXPECT_EQ(read.target.vertexCount, c.vertexCount);
    if (c.vertexCount > 0) {
        EXPECT_EQ(read.target.vertices[0].color, c.colour);
    }
    // A case is refused exactly when some note reports the buffer emptied.
    EXPECT_EQ(std::any_of(read.notes.begin(), read.notes.end(), [](const XMeshNote& n) { return n.empties; }),
              c.refused);
}

// Counts larger than the text can hold are refused. A five-corner face or an out-of-range position
// leaves 0 vertices. A bad or missing face material gives colour 0, and a bad normal index keeps
// the colour. Channels are clamped: 1.5 → FF, -0.5 and nan → 00, and 7.0 → FF give 0xFFFF0000,
// while inf and 1e39 → FF, -inf → 00 and alpha 0.5 → 7F give 0x7FFF00FF.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepartureTest,
    ::testing::Values(
        DepartureCase{"PositionCountBeyondTheFile", " 3;\r\n 0.0", " 900000;\r\n 0.0", -1, 0, true},
        DepartureCase{"NegativeFaceCount", " 1;\r\n 3;0", " -1;\r\n 3;0", -1, 0, true},
        DepartureCase{"CornerCountBeyondTheFile", " 3;0,1,2;;", " 2000000000;0,1,2;;", -1, 0, true},
        DepartureCase{"MaterialCountBeyondTheFile", "  1;\r\n  1;\r\n  0;;", "  99999;\r\n  1;\r\n  0;;", -1, 0, true},
        DepartureCase{"FiveCorners", " 3;0,1,2;;", " 5;0,1,2,0,1;;", 0, 0, false},
        DepartureCase{"PositionOutOfRange", " 3;0,1,2;;", " 3;0,1,7;;", 0, 0, false},
        DepartureCase{"FaceMaterialOutOfRange", "  0;;", "  4;;", 3, 0, false},
        DepartureCase{"MissingFaceMaterial", "  1;\r\n  0;;", "  0;\r\n  ;", 3, 0, false},
        DepartureCase{"NormalIndexOutOfRange", "  3;0,0,0;;", "  3;0,9,-1;;", 3, 0xFFFF7F00, false},
        DepartureCase{"ChannelsOutOfRange", "1.0;0.5;0.0;1.0;;", "1.5;-0.5;nan;7.0;;", 3, 0xFFFF0000, false},
        DepartureCase{"ChannelsInfinite", "1.0;0.5;0.0;1.0;;", "inf;-inf;1e39;0.5;;", 3, 0x7FFF00FF, false}),
    testing_support::NameField());

TEST(XMeshTest, MissingNormalsAndCoordinatesReadAsZero) {
    std::string text = triangleMesh("t.bmp");
    // Replaces the normal faces with a count of 0 and no face at all, leaving the corners without
    // normals.
    text.replace(text.find("  1;\r\n  3;0,0,0;;"), 17, "  0;\r\n  ;");
    // Only one coordinate pair is left, so only vertex 0 gets a tu.
    text.replace(text.find("  3;\r\n  0.0;0.0;,"), 16, "  1;\r\n  0.5;0.5;,");
    const MeshRead read = readText(text);
    ASSERT_EQ(read.target.vertexCount, 3);
    EXPECT_EQ(read.target.vertexNormals[1].z, 0.0f);
    EXPECT_EQ(read.target.vertices[0].tu, 0.5f);
    EXPECT_EQ(read.target.vertices[1].tu, 0.0f);
}

TEST(XMeshTest, LongTokensAreCutAndShortNamesGiveNone) {
    std::string longNumber = "1." + std::string(400, '5');
    std::string text = triangleMesh();
    text.replace(text.find(" 1.0;0.0;0.0;,"), 14, " " + longNumber + ";0.0;0.0;,");
    // The 400-digit fraction is cut, but the number still reads as the nearest float to 1.555….
    EXPECT_FLOAT_EQ(readText(text).record.positions[1].x, 1.5555556f);
    std::string quote = triangleMesh("x");
    quote.replace(quote.find("\"x\";"), 4, "x;");
    // A texture name without quotes is not taken.
    EXPECT_EQ(readText(quote).target.textureName, "");
}

TEST(XMeshTest, FilesAreReadThroughTheGameFolder) {
    testing_support::GameFolder folder;
    folder.write("Models/Body.x", triangleMesh());
    XMeshData record;
    MeshBuffer target;
    // The request differs from the stored "Models/Body.x" in case and in separator, yet the file
    // is still found.
    EXPECT_TRUE(readXMesh(record, "models\\body.x", target, 1.0f));
    EXPECT_EQ(target.vertexCount, 3);
    MeshBuffer untouched;
    untouched.vertexCount = 12;
    EXPECT_FALSE(readXMesh(record, "models\\none.x", untouched, 1.0f));
    // A failed read leaves the target untouched but sets the record's position count to -1.
    EXPECT_EQ(untouched.vertexCount, 12);
    EXPECT_EQ(record.positionCount, -1);
}

}  // namespace
}  // namespace model
