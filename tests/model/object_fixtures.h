#pragma once
// What the object manager's tests share: small models in a fresh game folder (part files written as
// modeltext text, meshes of a few triangles, a textured cube, the collision cube, animations), and
// an object manager attached to a headless GX_D3D whose device draws and records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/object_manager.h"
#include "tests/model/model_fixtures.h"
#include "tests/render3d/headless_3d_display.h"

namespace model::test {

// A mesh of n separate triangles side by side in the plane z = 0, facing -z.
inline std::string triangles(int n, const std::string& texture = "") {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<float>(i);
        positions.insert(positions.end(), {{x, 0, 0}, {x, 1, 0}, {x + 1, 0, 0}});
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    return shadedMesh(positions, faces, texture);
}

// An animation file for the part file `model`, of the given track blocks and frame count.
inline std::string animeFile(const std::string& model, const std::string& tracks, int frameCount, int lastTrack = 0) {
    return encoded(animeText(model, tracks, frameCount, lastTrack));
}

// The instance record of a script's PorigonManager speaking for handle `index`.
inline PorigonRecord recordFor(int index) {
    PorigonRecord record;
    record.index = index;
    return record;
}

// Its members are public for the tables of cases that act on it.
class ObjectDisplayTest : public ::testing::Test {
public:
    explicit ObjectDisplayTest(int width = 64, int height = 48) : screen(width, height) {
        clearFolderPrefixes();
        EXPECT_TRUE(screen.created);
        display->setTextureFolder("");
        objects.attachDisplay(*display);

        folder.write("chara/box.x", meshOf(kCubeCorners, kCubeFaces));
        folder.write("chara/tex.bmp", render3d::test::plainPicture(0x336699));
        for (int n = 1; n <= 3; ++n) folder.write("chara/tri" + std::to_string(n) + ".x", triangles(n, "tex.bmp"));
    }

    // Writes chara/NAME.cha with `definition` and loads it into handle `index`.
    PorigonRecord loaded(int index, const std::string& name, const std::string& definition) {
        folder.write("chara/" + name + ".cha", definition);
        PorigonRecord record = recordFor(index);
        EXPECT_TRUE(objects.load(record, "chara\\" + name + ".cha")) << name;
        return record;
    }

    // The first and only part of a model of one part showing `xFile`, as chara/NAME.mdl.
    void writeOnePartModel(const std::string& name, const std::string& xFile) {
        PartSpec part;
        part.xFile = xFile;
        folder.write("chara/" + name + ".mdl", encoded(partFileText({part})));
    }

    ModelSlot& slotOf(const PorigonRecord& record) { return objects.slots()[objects.handles()[record.index].slot]; }

    testing_support::GameFolder folder;
    render3d::test::Headless3DDisplay screen;
    render3d::test::DeviceJournal& journal = screen.journal;
    std::unique_ptr<render3d::GX_D3D>& display = screen.display;
    std::vector<std::string> messages;
    // Made last and gone first, while the display is still there.
    ObjectManager objects{[this](std::string_view text, std::string_view caption) {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }};
};

}  // namespace model::test
