#pragma once
// The loaded 3D objects: OBJECTBASE (a model and its placement), OBJECT (adds a collision shape)
// and CHARA (adds up to 30 animation sets), filled from a model definition file.
//
// The model is a part file, or a single .x file hung on part 0 of the stock one-part tree
// "system\dummy\dummy.mdl". Each class answers the definition keys of its own level and hands the
// others to its base: "MODEL" and "SCALE" (OBJECTBASE), "BOX" (OBJECT), "ANIME" (CHARA).
//
// Every object owns its tree, meshes, shape and sets outright; meshes hold counted references to
// textures of the texture table, given back when the object is released.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/character_animation.h"
#include "model/definition_text.h"
#include "model/hit_shape.h"
#include "model/model_services.h"
#include "model/part_tree.h"

namespace model {

inline constexpr std::string_view kDummyFolder = "system\\dummy\\";
inline constexpr std::string_view kDummyModel = "dummy.mdl";
// The outline stands this far out from the surface in world units, whatever the model's scale.
inline constexpr float kOutlineThickness = 0.125f;

using DefinitionValues = std::array<std::string, kMaxDefinitionValues>;

class OBJECTBASE {
public:
    explicit OBJECTBASE(const ModelServices& services);
    virtual ~OBJECTBASE();
    OBJECTBASE(const OBJECTBASE&) = delete;
    OBJECTBASE& operator=(const OBJECTBASE&) = delete;

    // Loads the model named by modelName.
    virtual bool build();
    // Empties modelName and resets the tree.
    virtual void release();
    // 1: the key was handled; 0: unknown at every level; -1 stops the definition and fails its load.
    virtual int handleKey(std::string_view key, const DefinitionValues& values, std::int32_t count);
    virtual void setScale(float s);
    virtual float getScale() const;

    bool loaded = false;  // a definition load has begun and not been released
    bool isXModel = false;
    PartTree tree;
    std::string modelName;
    std::string definitionDir;  // ends in a backslash, or "" for the game folder
    float scale = 1.0f;
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0;  // degrees

protected:
    const ModelServices& services_;
};

class OBJECT : public OBJECTBASE {
public:
    explicit OBJECT(const ModelServices& services);
    ~OBJECT() override;

    // The model load; true whatever it gave.
    bool build() override;
    void release() override;
    int handleKey(std::string_view key, const DefinitionValues& values, std::int32_t count) override;
    // The base's, then the collision shape rebuilt at that scale when there is a "BOX".
    void setScale(float s) override;

    HitShape hitShape;
    std::string boxPath;  // definition folder + the "BOX" file; empty for none
    std::array<float, 3> boxOffset{};
};

class CHARA : public OBJECT {
public:
    explicit CHARA(const ModelServices& services);
    ~CHARA() override;

    // The model load (its result ignored), then every named animation set in index order; false at
    // the first set that fails.
    bool build() override;
    void release() override;
    int handleKey(std::string_view key, const DefinitionValues& values, std::int32_t count) override;

    // Set `index` (0 … 29), made empty when no definition has named it yet.
    AnimeSet& animeSet(int index);
    // The frame count of set `index` (0 … 29); 0 for a set no definition has named.
    std::int32_t frameCount(int index) const;

    // A set is made when a definition names it: each holds 100 tracks of 30 keys, and a slot of the
    // object manager that made all 30 for each of its 50 objects would hold 128 MB. A missing set is
    // an empty one.
    std::array<std::unique_ptr<AnimeSet>, kAnimeSetCount> animeSets;
    std::array<std::string, kAnimeSetCount> animeNames;  // empty for an unused set
    std::int32_t animeIndex = 0;
    float animeFrame = 0;
};

// The whole load of a definition file: resetObject, then the entries handed to handleKey in file
// order, then build. False when the file cannot be read (the object stays loaded and empty), when
// an entry answers -1, or when build fails.
bool loadDefinition(OBJECTBASE& object, std::string_view path);
// The same over the definition's text in memory; path gives the folder its files are looked for in.
bool loadDefinitionText(OBJECTBASE& object, std::string_view path, std::string_view text);
// Placement zero, no .x model, scale 1, no model name; a loaded object is released.
void resetObject(OBJECTBASE& object);

}  // namespace model
