// Fuzz target: any sequence of calls on the object manager, as scripts could make them, with any
// values: loads of good, animated, looping, .x, broken and missing models, unloads, draws, updates,
// the checks, turning to a camera, clears, the frame's two passes, boards queued and drawn in their
// three lists, and picking along any ray, drawn through a GX_D3D whose device records its calls. Indices, sets,
// excludes and floats come from the bytes as they are (NaN, infinities, numbers far outside the tables). Nothing may
// crash, hang or read outside a table.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/folder_prefixes.h"
#include "model/object_manager.h"
#include "model/picking.h"
#include "tests/display/image_files.h"
#include "tests/model/model_texts.h"
#include "tests/render3d/headless_3d_display.h"
#include "tools/modeltext/model_text.h"

namespace {

// Creates the parent folders first, so nested paths such as system/board/board.x can be opened;
// binary mode keeps the encoded bytes exactly as given.
void write(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Traps when a fixture text fails to encode, so a broken fixture stops the run at once instead of
// leaving bad model files that would look like findings.
std::string encoded(const std::string& text) {
    const modeltext::Conversion conversion = modeltext::encodeText(text);
    if (!conversion.ok) __builtin_trap();
    return conversion.output;
}

// The fixtures the calls pick from: a textured cube, a two-part doll with an animation, a model
// whose children loop, a definition naming a missing part file, and the board model under
// system/board.
void writeModels(const std::filesystem::path& root) {
    using namespace model::test;
    write(root / "m/cube.x", shadedMesh(kCubeCorners, kCubeFaces, "tex.bmp"));
    // A 2 by 2, 24-bit bitmap, the texture that cube.x names.
    const display::test::Bytes bitmap = display::test::bmFile(2, 2, 24);
    write(root / "m/tex.bmp", std::string(bitmap.begin(), bitmap.end()));
    write(root / "system/dummy/dummy.mdl", encoded("format part\nlastPartIndex 0\nrootIndex 0\n"));
    write(root / "m/doll.mdl",
          encoded(partFileText({partShowing("cube.x", -1, {1}), partShowing("cube.x", 0, {}, {0, 1, 0}, {0, 1, 0})})));
    // Part 1 names the root and itself among its children.
    write(root / "m/loop.mdl",
          encoded(partFileText({partShowing("cube.x", -1, {1}), partShowing("cube.x", 0, {0, 1})})));
    // Tracks for doll.mdl with keys at frames 0, 10 and 20, a frame count of 20 and a last track
    // of 1.
    write(root / "m/swing.anm", encoded(animeText("doll.mdl",
                                                  "track 1\nkey 0 frame 0 meshSource 1\n"
                                                  "key 1 frame 10 rotX 90 dirX -1 offsetY 0.5 meshSource 0\n"
                                                  "key 2 frame 20 rotZ 300 meshSource 7\n",
                                                  20, 1)));
    // Only sets 0 and 3 are named, so sets 1 and 2 are gaps between named sets.
    write(root / "m/doll.cha", "MODEL:[doll.mdl]SCALE:[0.5]BOX:[cube.x,0,0.5]ANIME:[0,swing.anm]ANIME:[3,swing.anm]");
    write(root / "m/loop.cha", "MODEL:[loop.mdl]BOX:[cube.x]");
    write(root / "m/ball.cha", "MODEL:[cube.x]SCALE:[2]BOX:[cube.x]");
    write(root / "m/broken.cha", "MODEL:[missing.mdl]BOX:[cube.x]");
    write(root / "system/board/board.x",
          meshOf({{0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}}, {{0, 1, 2}, {0, 2, 3}}));
    write(root / "system/board/board.mdl", encoded(partFileText({partShowing("board.x", -1, {})})));
    write(root / "system/board/board.cha", "MODEL:[board.mdl]");
}

// Backslash paths as scripts write them, picked by byte % 7: good, looping and broken models, a
// file that does not exist, an empty path and a bare folder name.
const char* const kPaths[] = {"m\\doll.cha", "m\\loop.cha", "m\\ball.cha", "m\\broken.cha", "m\\none.cha", "", "m"};

// Built once as a static and kept for every input; the constructor changes the working folder so
// that the relative paths in kPaths resolve inside it.
struct World {
    World() {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        writeModels(folder);
        screen.display->setAlphaFlag(true);
        screen.display->applyAlphaState();
        // The display is attached before the board model loads and before texture slot 0 is
        // filled.
        objects.attachDisplay(*screen.display);
        objects.loadBoardModel();
        // Fills texture slot 0 with a real picture, so boards whose textureIndex is 0 draw
        // textured while other indices reach empty or missing slots.
        screen.display->loadTexture(0, "m\\tex.bmp");
    }
    // Members are destroyed in reverse order, so the manager goes first while the display still
    // exists; the folder is removed last.
    ~World() { std::filesystem::remove_all(folder); }

    // The process id keeps parallel fuzzing processes out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("playhost-object-fuzz-" + std::to_string(getpid()));
    render3d::test::Headless3DDisplay screen;
    // Messages are dropped; only crashes, hangs and bad reads count.
    model::ObjectManager objects{[](std::string_view, std::string_view) {}};
};

// Reads the input front to back; past the end each read returns zero, so callers may read freely
// without bounds checks.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Big-endian: bytes 01 02 03 04 give 0x01020304; a missing tail reads as zero bytes.
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return v;
    }
    // Half the time a small number around the tables, else any.
    std::int32_t integer() {
        // An odd kind gives (kind >> 1) - 8, so kind 1 gives -8 and kind 255 gives 119; an even
        // kind spends four more bytes on any 32-bit value.
        const std::uint8_t kind = byte();
        return kind & 1 ? static_cast<std::int32_t>(kind >> 1) - 8 : static_cast<std::int32_t>(word());
    }
    // A quarter of the time any bits (NaN, infinities, huge), else a small number.
    float real() {
        const std::uint8_t kind = byte();
        if ((kind & 3) == 0) {
            const std::uint32_t bits = word();
            float v;
            std::memcpy(&v, &bits, 4);
            return v;
        }
        // The next byte as a signed value in sixteenths, so 0xF0 gives -16 / 16 = -1 and the range
        // is -8 to 7.9375.
        return static_cast<float>(static_cast<std::int8_t>(byte())) / 16.0f;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Sets one member chosen by byte % 20: 0 to 13 the floats in the table order, 14 to 17 the flags,
// 18 the handle index and 19 the animation set.
void setMember(model::PorigonRecord& r, Bytes& in) {
    float* const reals[] = {&r.x,      &r.y,      &r.z,      &r.rx,     &r.ry,     &r.rz,     &r.animeFrame,
                            &r.scaleX, &r.scaleY, &r.scaleZ, &r.colorR, &r.colorG, &r.colorB, &r.colorA};
    bool* const flags[] = {&r.isAlpha, &r.isMask, &r.isObst, &r.isSetColor};
    const std::uint8_t which = in.byte() % 20;
    if (which < 14) {
        *reals[which] = in.real();
    } else if (which < 18) {
        *flags[which - 14] = (in.byte() & 1) != 0;
    } else if (which == 18) {
        // The index may be negative or far past the handle table, so every manager call also meets
        // handles that do not exist.
        r.index = in.integer();
    } else {
        r.animeIndex = in.integer();
    }
}

// A board of the record's values: its texture slot the animation set, its effect type the index.
render3d::BoardRecord boardOf(const model::PorigonRecord& r) {
    render3d::BoardRecord b;
    b.rote = r.rz, b.textureIndex = r.animeIndex, b.x = r.x, b.y = r.y, b.z = r.z, b.rx = r.rx, b.ry = r.ry;
    // The texture rectangle comes from two floats, so it can be inverted, empty, infinite or NaN.
    b.top = b.left = r.animeFrame, b.bottom = b.right = r.scaleZ;
    b.scaleX = r.scaleX, b.scaleY = r.scaleY, b.scaleZ = r.scaleZ;
    b.colorR = r.colorR, b.colorG = r.colorG, b.colorB = r.colorB, b.colorA = r.colorA;
    b.effectType = r.index;
    return b;
}

}  // namespace

// The World outlives inputs, but each input ends by clearing the objects and the lists, and the
// device journal is emptied first so it cannot grow across runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    model::ObjectManager& objects = world.objects;
    world.screen.journal.clear();
    // Four fresh records with handles 0 to 3; byte writes to index can later point them anywhere.
    std::array<model::PorigonRecord, 4> records{};
    for (std::size_t i = 0; i < records.size(); ++i) records[i].index = static_cast<std::int32_t>(i);

    Bytes in(data, size);
    // At most 200 calls per input; each call spends one byte choosing a record and one choosing
    // the operation.
    for (int calls = 0; calls < 200 && !in.empty(); ++calls) {
        model::PorigonRecord& r = records[in.byte() % records.size()];
        switch (in.byte() % 17) {
            case 0:
                objects.load(r, kPaths[in.byte() % std::size(kPaths)]);
                break;
            case 1:
                objects.unload(r);
                break;
            case 2:
                objects.draw(r);
                break;
            case 3:
                // The result is ignored; only the lookup of the set on any handle is exercised.
                objects.getMaxAnimeFrame(r, in.integer());
                break;
            case 4:
                objects.update(r);
                break;
            case 5: {
                const float x1 = in.real(), y1 = in.real(), z1 = in.real();
                const float x2 = in.real(), y2 = in.real(), z2 = in.real();
                objects.checkHit(r, x1, y1, z1, x2, y2, z2);
                break;
            }
            case 6:
                // The exclude value is any integer, including ones outside the handle table.
                objects.checkObst(r, in.integer(), (in.byte() & 1) != 0);
                break;
            case 7: {
                const float x = in.real(), y = in.real(), z = in.real();
                model::lookAtCamera(r, {x, y, z});
                break;
            }
            case 8:
            // Three of the seventeen choices change a member, so records drift into odd states
            // often between other calls.
            case 9:
            case 10:
                setMember(r, in);
                break;
            case 11: {
                const float x = in.real(), y = in.real(), z = in.real();
                // Both passes with any camera, then the lists are emptied as a frame does.
                objects.drawObjectPasses({x, y, z});
                objects.clearDrawLists();
                break;
            }
            case 12:
                // 700 draws of one record exceed the 600 entries a list holds, so the path that
                // drops entries of a full list runs.
                for (int i = 0; i < 700; ++i) objects.draw(r);
                break;
            case 13:
                objects.clearObjects();
                break;
            case 14: {
                render3d::BoardRecord board = boardOf(r);
                const float x = in.real(), y = in.real(), z = in.real();
                // Turning the board to the camera is optional, so unturned boards with any angles
                // are drawn as well.
                if (in.byte() & 1) render3d::lookAtCamera(board, {x, y, z});
                objects.boardLists().draw(board);
                break;
            }
            case 15: {
                const float x = in.real(), y = in.real(), z = in.real();
                for (int list = 0; list < render3d::kBoardListCount; ++list) objects.drawBoards(list, {x, y, z});
                objects.clearDrawLists();
                break;
            }
            case 16: {
                const platform::D3DVECTOR a{in.real(), in.real(), in.real()}, b{in.real(), in.real(), in.real()};
                // Picks along the segment from a to b against every handle and slot, with the
                // chosen record's position as the last argument.
                model::pickObject(objects.handles(), objects.slots(), a, b, {r.x, r.y, r.z});
                break;
            }
        }
    }
    // One last frame draws whatever the input left queued, then everything is cleared so the next
    // input starts with no objects loaded.
    objects.drawObjectPasses({0, 2, -10});
    for (int list = 0; list < render3d::kBoardListCount; ++list) objects.drawBoards(list, {0, 2, -10});
    objects.clearDrawLists();
    objects.clearObjects();
    return 0;
}
