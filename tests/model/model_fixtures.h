#pragma once
// What the model tests share: the model texts (model_texts.h) and their files encoded by modeltext's
// library, and model services on a real texture table (drawing into a small software canvas) whose
// message boxes are written down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/folder_prefixes.h"
#include "model/model_services.h"
#include "tests/model/model_texts.h"
#include "tests/render3d/texture_test_support.h"
#include "tests/support/game_folder.h"
#include "tools/modeltext/model_text.h"

namespace model::test {

// The file a modeltext text describes; the test fails when the text is wrong.
inline std::string encoded(const std::string& text) {
    const modeltext::Conversion conversion = modeltext::encodeText(text);
    EXPECT_TRUE(conversion.ok) << conversion.error;
    return conversion.output;
}

// A one-triangle mesh facing -z with one material of face colour (r, g, b, 1) and, when texture is
// not empty, that texture.
inline std::string triangleMesh(const std::string& texture = "", const std::string& colour = "1.0;0.5;0.0;1.0;;") {
    std::vector<std::string> lines = {"xof 0302txt 0032",    "Mesh body {",    " 3;",     " 0.0;0.0;0.0;,",
                                      " 1.0;0.0;0.0;,",      " 0.0;1.0;0.0;;", " 1;",     " 3;0,1,2;;",
                                      " MeshMaterialList {", "  1;",           "  1;",    "  0;;",
                                      "  Material {",        "   " + colour,   "   5.0;", "   0.0;0.0;0.0;;",
                                      "   0.0;0.0;0.0;;"};
    if (!texture.empty()) {
        lines.insert(lines.end(), {"   TextureFilename {", "    \"" + texture + "\";", "   }"});
    }
    lines.insert(lines.end(), {"  }", " }", " MeshNormals {", "  1;", "  0.0;0.0;-1.0;;", "  1;", "  3;0,0,0;;", " }",
                               " MeshTextureCoords {", "  3;", "  0.0;0.0;,", "  1.0;0.0;,", "  0.0;1.0;;", " }", "}"});
    return crlf(lines);
}

// Texture table and message boxes for model loads, in a fresh game folder.
class ModelFolderTest : public ::testing::Test {
protected:
    ModelFolderTest() {
        clearFolderPrefixes();
        services.textures = &canvas.textures;
        services.showError = [this](std::string_view text, std::string_view caption) {
            messageBoxes.push_back(std::string(caption) + ": " + std::string(text));
        };
        canvas.textures.setTextureFolder("");
    }

    // The stock dummy model an .x model hangs on.
    void writeDummyModel() {
        folder.write("system/dummy/dummy.mdl", encoded("format part\nlastPartIndex 0\nrootIndex 0\n"));
    }

    testing_support::GameFolder folder;
    render3d::test::TexturedCanvas canvas;
    ModelServices services;
    std::vector<std::string> messageBoxes;
};

}  // namespace model::test
