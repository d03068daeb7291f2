// How it is fast: the selection sort exchanges (distance, entry) pairs, not the 76-byte entries, and
// draws the entries in the order the pairs end in, the order exchanging the entries would give. The
// pair array lives on the stack: a pass allocates nothing.

#include "model/object_passes.h"

#include <array>
#include <cmath>
#include <utility>

#include "model/character_animation.h"
#include "model/tree_drawing.h"
#include "render3d/math/vectors.h"

namespace model {
namespace {

enum class Order { NearestFirst, FarthestFirst };

struct SortKey {
    float distance;
    std::int32_t entry;
};

// The frame to show of the object's current set: the entry's frame within 0 … frameCount (NaN
// counts as 0).
float clampedFrame(const CHARA& object, float frame) {
    if (object.animeIndex < 0 || object.animeIndex >= kAnimeSetCount) return 0.0f;
    if (!(frame >= 0.0f)) frame = 0.0f;
    const auto last = static_cast<float>(object.frameCount(object.animeIndex));
    return frame > last ? last : frame;
}

void drawEntry(const DrawEntry& entry, CHARA& object, render3d::GX_D3D& display) {
    object.posX = entry.x;
    object.posY = entry.y;
    object.posZ = entry.z;
    object.rotX = entry.rx;
    object.rotY = entry.ry;
    object.rotZ = entry.rz;
    // Another set only from 0 … 29; any other index keeps the set shown before.
    if (entry.animeIndex >= 0 && entry.animeIndex < kAnimeSetCount) {
        object.animeIndex = entry.animeIndex;
        object.animeFrame = 0.0f;
    }
    object.animeFrame = clampedFrame(object, entry.animeFrame);
    applyAnimeFrame(object);

    PartTree& tree = object.tree;
    tree.scaleDelta = {entry.scaleX - 1.0f, entry.scaleY - 1.0f, entry.scaleZ - 1.0f};
    const bool coloured = entry.isSetColor != 0.0f;
    if (coloured) {
        display.overrideColour = {.a = entry.colorA, .r = entry.colorR, .b = entry.colorB, .g = entry.colorG};
        display.overrideUsesTexture = false;
        drawTreeColour(display, object);
    } else {
        drawTreePlain(display, object);
    }
    if (entry.isMask != 0) drawTreeOutline(display, object);
    tree.scaleDelta = {};
    if (coloured) {
        display.overrideColour = {};
        display.overrideUsesTexture = true;
    }
}

void drawPass(DrawList& list, const HandleTable& handles, SlotTable& slots, render3d::GX_D3D& display,
              const D3DVECTOR& camera, Order order) {
    const std::int32_t count = list.count;
    std::array<SortKey, kDrawListCapacity> keys;
    for (std::int32_t i = 0; i < count; ++i) keys[i] = {0.0f, i};
    if (count >= 2) {
        for (std::int32_t i = 0; i < count; ++i) {
            DrawEntry& entry = list.entries[i];
            entry.distance = render3d::vectorLength({entry.x - camera.x, entry.y - camera.y, entry.z - camera.z});
            keys[i].distance = entry.distance;
        }
        for (std::int32_t i = 0; i + 1 < count; ++i) {
            for (std::int32_t j = i + 1; j < count; ++j) {
                const bool exchange = order == Order::NearestFirst ? keys[j].distance < keys[i].distance
                                                                   : keys[j].distance > keys[i].distance;
                if (exchange) std::swap(keys[i], keys[j]);
            }
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const DrawEntry& entry = list.entries[keys[i].entry];
        if (CHARA* object = objectOfHandle(handles, slots, entry.handle)) drawEntry(entry, *object, display);
    }
}

}  // namespace

void drawOpaquePass(DrawList& list, const HandleTable& handles, SlotTable& slots, render3d::GX_D3D& display,
                    const D3DVECTOR& camera) {
    drawPass(list, handles, slots, display, camera, Order::NearestFirst);
}

void drawAlphaPass(DrawList& list, const HandleTable& handles, SlotTable& slots, render3d::GX_D3D& display,
                   const D3DVECTOR& camera) {
    drawPass(list, handles, slots, display, camera, Order::FarthestFirst);
}

}  // namespace model
