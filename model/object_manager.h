#pragma once
// The object manager behind the script class PorigonManager: 600 object handles that script
// instances name by their `index`, 50 model slots each holding one CHARA loaded from a definition
// file (handles that load the same path share a slot through its reference count), the two draw
// lists `draw` fills for the frame's passes, the board model with the three board lists of the
// frame, and the one point every checkObst works on.
//
// The manager lives as long as the game; clearObjects empties it at every scene change and at the
// end. Its objects load their textures into the display's texture table and are drawn through the
// display, once one is attached: textures are given back only while it is, so objects that outlive
// the display (the board model, until the manager goes) never touch its freed table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/world_passes.h"
#include "model/model_services.h"
#include "model/object_tables.h"
#include "model/objects.h"
#include "model/porigon_record.h"
#include "render3d/boards.h"
#include "render3d/gx_d3d.h"

namespace model {

class ObjectManager final : public engine::WorldPasses {
public:
    // showError: the display's message box, for the messages of model loads.
    explicit ObjectManager(std::function<void(std::string_view text, std::string_view caption)> showError);
    ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // From now on models load their textures into this display's table and the passes draw through
    // it; it must stay until detachDisplay.
    void attachDisplay(render3d::GX_D3D& display);
    // Before the display goes: models keep their texture numbers but give nothing back.
    void detachDisplay();

    // Every handle detached, every slot's object reset and released, every key emptied.
    void clearObjects();
    // At game start: the board model from "system\board\board.cha", kept for the whole run. False
    // when it does not load; boards are then not drawn.
    bool loadBoardModel();

    // The script methods, on the instance's record. load: false for an index outside 0 … 599, when
    // all 50 slots are taken or the definition does not load; a path already loaded shares its slot.
    bool load(PorigonRecord& record, std::string_view path);
    void unload(PorigonRecord& record);
    void draw(const PorigonRecord& record);
    float getMaxAnimeFrame(const PorigonRecord& record, std::int32_t set);
    void update(PorigonRecord& record);
    bool checkHit(PorigonRecord& record, float x1, float y1, float z1, float x2, float y2, float z2);
    std::int32_t checkObst(PorigonRecord& record, std::int32_t exclude, bool flag);

    // The frame's passes (with an attached display) and the lists emptied after them.
    void drawObjectPasses(const D3DVECTOR& camera) override;
    void drawBoards(std::int32_t list, const D3DVECTOR& camera) override;
    void clearDrawLists() override;

    HandleTable& handles() { return handles_; }
    SlotTable& slots() { return *slots_; }
    DrawList& opaqueList() { return opaque_; }
    DrawList& alphaList() { return alpha_; }
    OBJECTBASE& boardModel() { return boardModel_; }
    // The boards' shape: the mesh of the board model's root part (part 0 when it names none).
    MeshBuffer& boardMesh();
    render3d::BoardLists& boardLists() { return boardLists_; }

private:
    // The slot whose key is path, or -1.
    std::int32_t slotOfKey(std::string_view path) const;
    std::int32_t lowestFreeSlot() const;

    ModelServices services_;  // before every object that keeps a reference to it
    render3d::GX_D3D* display_ = nullptr;
    HandleTable handles_;
    std::unique_ptr<SlotTable> slots_;  // 50 objects of about 60 KB each: on the heap
    DrawList opaque_;
    DrawList alpha_;
    OBJECTBASE boardModel_;
    render3d::BoardLists boardLists_;
    D3DVECTOR obstaclePoint_;  // the point every checkObst moves
};

// Turns the instance to face the camera: ry and rx as the camera-facing turn gives them, rz kept.
void lookAtCamera(PorigonRecord& record, const D3DVECTOR& camera);

}  // namespace model
