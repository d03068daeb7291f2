/*
 * Carries out the script calls of PorigonManager: a record's index picks a handle, the handle's
 * slot picks a shared CHARA, and that object is posed at the handle's placement before every hit
 * test. load finds or fills a slot keyed by path and counts its references; unload gives them
 * back. update copies the record's placement into the handle, which checkHit and checkObst read.
 * draw only queues entries; drawObjectPasses draws them through the attached display, and
 * clearDrawLists empties them. services_ is built before the slots and the board model, which hold
 * references to it; attachDisplay and detachDisplay only swap its texture table.
 */
#include "model/object_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/hit_checks.h"
#include "model/object_passes.h"
#include "render3d/math/camera_facing.h"

namespace model {
namespace {

// The margins of the checks: a script's segment, and an object moving among obstacles.
constexpr float kHitMargin = 0.25f;
// Tighter than kHitMargin: the margin kept between a moving object and each obstacle it is pushed
// back from.
constexpr float kObstacleMargin = 0.025f;
constexpr std::string_view kBoardModelPath = "system\\board\\board.cha";

bool validHandle(std::int32_t index) {
    return index >= 0 && index < kHandleCount;
}

// The key stops at its first NUL; load only stores paths shorter than kSlotKeySize, so a
// terminator is always inside the array.
std::string_view keyText(const std::array<char, kSlotKeySize>& key) {
    return {key.data(), std::strlen(key.data())};
}

template <std::size_t... I>
std::unique_ptr<SlotTable> makeSlots(const ModelServices& services, std::index_sequence<I...>) {
    return std::unique_ptr<SlotTable>(new SlotTable{((void)I, ModelSlot(services))...});
}

}  // namespace

// A handle still at -1 after clearObjects or unload gives null.
CHARA* objectOfHandle(const HandleTable& handles, SlotTable& slots, std::int32_t index) {
    if (!validHandle(index)) return nullptr;
    const std::int32_t slot = handles[index].slot;
    return slot >= 0 && slot < kSlotCount ? &slots[slot].object : nullptr;
}

ObjectManager::ObjectManager(std::function<void(std::string_view text, std::string_view caption)> showError)
    : services_{nullptr, std::move(showError)},
      slots_(makeSlots(services_, std::make_index_sequence<kSlotCount>())),
      boardModel_(services_) {
    // Starts from the same empty state every scene change gets.
    clearObjects();
}

ObjectManager::~ObjectManager() {
    // Releases every slot's object while services_ and its texture table pointer still exist,
    // before the members are destroyed.
    clearObjects();
}

void ObjectManager::attachDisplay(render3d::GX_D3D& display) {
    display_ = &display;
    services_.textures = &display.textureTable();
}

void ObjectManager::detachDisplay() {
    display_ = nullptr;
    services_.textures = nullptr;
}

void ObjectManager::clearObjects() {
    for (ObjectHandle& handle : handles_) {
        if (handle.slot == -1) continue;
        handle.slot = -1;
        handle.updated = false;
    }
    for (ModelSlot& slot : *slots_) {
        resetObject(slot.object);
        slot.key.fill('\0');
        slot.refCount = 0;
    }
}

bool ObjectManager::loadBoardModel() {
    return loadDefinition(boardModel_, kBoardModelPath);
}

// A part file may give -1 as its root, so any root outside the table falls back to part 0.
MeshBuffer& ObjectManager::boardMesh() {
    const std::int32_t root = boardModel_.tree.rootIndex;
    return boardModel_.tree.parts[root >= 0 && root < kMaxParts ? root : 0].mesh;
}

std::int32_t ObjectManager::slotOfKey(std::string_view path) const {
    // Only slots in use: an empty path names no model, and must not take a free slot as its own.
    for (std::int32_t i = 0; i < kSlotCount; ++i) {
        const std::string_view key = keyText((*slots_)[i].key);
        if (!key.empty() && key == path) return i;
    }
    return -1;
}

std::int32_t ObjectManager::lowestFreeSlot() const {
    for (std::int32_t i = 0; i < kSlotCount; ++i) {
        // A slot is free exactly while its key is empty; only unload of the last reference and
        // clearObjects empty it.
        if ((*slots_)[i].key[0] == '\0') return i;
    }
    return -1;
}

bool ObjectManager::load(PorigonRecord& record, std::string_view path) {
    // A path longer than a key holds could never be found again.
    if (!validHandle(record.index) || path.size() >= kSlotKeySize) return false;
    // Any handle loading an already loaded path shares that slot: its count goes up and nothing is
    // read again.
    std::int32_t slot = slotOfKey(path);
    if (slot >= 0) {
        ++(*slots_)[slot].refCount;
    } else {
        slot = lowestFreeSlot();
        if (slot < 0) return false;
        ModelSlot& free = (*slots_)[slot];
        // On failure the key stays empty, so the slot stays free; loadDefinition has already
        // marked the object loaded, and the next resetObject releases what it built.
        if (!loadDefinition(free.object, path)) return false;
        // path.size() is at most 256 here, so the terminator lands at index 256 at the latest.
        std::copy(path.begin(), path.end(), free.key.begin());
        free.key[path.size()] = '\0';
        free.refCount = 1;
    }
    // A reference the handle held before stays counted.
    ObjectHandle& handle = handles_[record.index];
    handle.slot = slot;
    // A freshly loaded handle is no obstacle for checkObst until its next update.
    handle.updated = false;
    return true;
}

void ObjectManager::unload(PorigonRecord& record) {
    if (!validHandle(record.index)) return;
    ObjectHandle& handle = handles_[record.index];
    if (handle.slot == -1) return;
    ModelSlot& slot = (*slots_)[handle.slot];
    if (--slot.refCount > 0) return;  // still shared: this handle keeps its slot too
    // The last reference: the object is released and the key emptied, so lowestFreeSlot can hand
    // the slot out again.
    resetObject(slot.object);
    slot.key.fill('\0');
    handle.slot = -1;
}

void ObjectManager::draw(const PorigonRecord& record) {
    const DrawEntry entry{record.index,
                          record.x,
                          record.y,
                          record.z,
                          record.rx,
                          record.ry,
                          record.rz,
                          record.animeIndex,
                          record.animeFrame,
                          record.isMask ? 1 : 0,
                          record.scaleX,
                          record.scaleY,
                          record.scaleZ,
                          record.colorR,
                          record.colorG,
                          record.colorB,
                          record.colorA,
                          record.isSetColor ? 1.0f : 0.0f,
                          0.0f};
    (record.isAlpha || record.isSetColor ? alpha_ : opaque_).append(entry);
}

float ObjectManager::getMaxAnimeFrame(const PorigonRecord& record, std::int32_t set) {
    // A set past the last one gives 0 before the handle is looked at. A negative set, or a handle
    // without a model, gives -1. Example: set 30 gives 0, set -1 gives -1, and an unnamed set 5
    // gives 0 from frameCount.
    if (set >= kAnimeSetCount) return 0.0f;
    const CHARA* object = objectOfHandle(handles_, *slots_, record.index);
    if (object == nullptr || set < 0) return -1.0f;
    return static_cast<float>(object->frameCount(set));
}

void ObjectManager::update(PorigonRecord& record) {
    // The previous placement is saved even for an index without a model; checkObst starts its move
    // from it.
    record.previousX = record.x;
    record.previousY = record.y;
    record.previousZ = record.z;
    record.previousRx = record.rx;
    record.previousRy = record.ry;
    record.previousRz = record.rz;
    if (!validHandle(record.index)) return;
    ObjectHandle& handle = handles_[record.index];
    if (handle.slot == -1) return;
    handle.x = record.x;
    handle.y = record.y;
    handle.z = record.z;
    handle.rx = record.rx;
    handle.ry = record.ry;
    handle.rz = record.rz;
    handle.isObst = record.isObst;
    // Only now can checkObst treat this handle as an obstacle.
    handle.updated = true;
}

namespace {

// The object stands where its handle's last update put it.
void placeAtHandle(OBJECT& object, const ObjectHandle& handle) {
    // Needed because handles sharing a slot share one object, and the draw pass leaves it posed at
    // whichever entry was drawn last.
    object.posX = handle.x;
    object.posY = handle.y;
    object.posZ = handle.z;
    object.rotX = handle.rx;
    object.rotY = handle.ry;
    object.rotZ = handle.rz;
}

}  // namespace

bool ObjectManager::checkHit(PorigonRecord& record, float x1, float y1, float z1, float x2, float y2, float z2) {
    CHARA* object = objectOfHandle(handles_, *slots_, record.index);
    if (object == nullptr) return false;
    placeAtHandle(*object, handles_[record.index]);
    D3DVECTOR start{x1, y1, z1}, end{x2, y2, z2};
    // A result of 0 or less is no hit. Otherwise end, as resolveMove left it, becomes the hit
    // point.
    if (resolveMove(*object, start, end, kHitMargin, false) <= 0) return false;
    record.hitX = end.x;
    record.hitY = end.y;
    record.hitZ = end.z;
    return true;
}

std::int32_t ObjectManager::checkObst(PorigonRecord& record, std::int32_t exclude, bool) {
    // The move runs from the placement saved by the last update to the current one; obstaclePoint_
    // is its end, corrected in place.
    D3DVECTOR start{record.previousX, record.previousY, record.previousZ};
    obstaclePoint_ = {record.x, record.y, record.z};
    std::int32_t result = kNoContact;
    // Each obstacle sees the move as the ones before it corrected it.
    for (std::int32_t h = 0; h < kHandleCount; ++h) {
        const ObjectHandle& handle = handles_[h];
        // Skips the record's own handle, the excluded handle, handles not updated since their
        // load, non-obstacles and handles without a model.
        if (h == record.index || h == exclude || !handle.updated || !handle.isObst || handle.slot == -1) continue;
        CHARA& object = (*slots_)[handle.slot].object;
        placeAtHandle(object, handle);
        result = std::max(result, resolveMove(object, start, obstaclePoint_, kObstacleMargin, false));
    }
    // Only a contact moves the record; otherwise its position stays as the script set it.
    if (result > 0) {
        record.x = obstaclePoint_.x;
        record.y = obstaclePoint_.y;
        record.z = obstaclePoint_.z;
    }
    return result;
}

void ObjectManager::drawObjectPasses(const D3DVECTOR& camera) {
    // Without a display nothing is drawn, and the queued entries stay until clearDrawLists.
    if (display_ == nullptr) return;
    drawOpaquePass(opaque_, handles_, *slots_, *display_, camera);
    drawAlphaPass(alpha_, handles_, *slots_, *display_, camera);
}

void ObjectManager::drawBoards(std::int32_t list, const D3DVECTOR& camera) {
    if (display_ == nullptr || list < 0 || list >= render3d::kBoardListCount) return;
    MeshBuffer& mesh = boardMesh();
    render3d::drawBoards(boardLists_.list(list), camera, *display_, mesh.vertices, mesh.vertexNormals);
}

void ObjectManager::clearDrawLists() {
    // Only the counts are reset; the entries' old contents stay but are never read.
    opaque_.count = 0;
    alpha_.count = 0;
    boardLists_.clear();
}

void lookAtCamera(PorigonRecord& record, const D3DVECTOR& camera) {
    const render3d::CameraFacing facing = render3d::lookAtCameraAngles({record.x, record.y, record.z}, camera);
    record.rx = facing.rx;
    // rz is left as the script set it.
    record.ry = facing.ry;
}

}  // namespace model
