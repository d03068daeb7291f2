#pragma once
// The texture table: 50 records of image files loaded as textures, shared by file name and counted
// by references, with the texture surface of each and the texture bound to stage 0. Models, the
// field, boards and the script slots all draw with record indices from here.
//
// Needs: the display's colour depth (it sets the texel precision), the display's bitmap holder
// (images are loaded through it with loadImageFile), a way to report a surface that could not be
// created, and, while one exists, the 3D device with the texture format its format search chose.
// Surfaces belong to the device: when it goes, the records stay and reloadAllTextures rebuilds them.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/gx_bmp.h"
#include "platform/device3d/device3d.h"
#include "render3d/texture_record.h"

namespace render3d {

class TextureTable {
public:
    static constexpr int kRecordCount = 50;

    // Called when the device refuses a texture surface (the display shows its error for it).
    using SurfaceFailureReport = std::function<void()>;

    TextureTable(int colourDepth, std::unique_ptr<display::GX_BMP>& bitmapHolder,
                 SurfaceFailureReport reportSurfaceFailure);

    // The device that creates and samples the textures; without a texture format no texture can be
    // created. Surfaces made before stay as they are until reloaded.
    void attachDevice(platform::Device3D& device, std::optional<platform::PixelFormat> textureFormat);
    // Unbinds stage 0 and releases every surface (the records stay); no texture loads until the next
    // attachDevice.
    void detachDevice();

    // Folder prefix for the next loads ("Tex\" at first; callers set it before they load).
    const std::string& textureFolder() const { return textureFolder_; }
    void setTextureFolder(std::string_view folder) { textureFolder_ = folder; }

    // The first loaded record of that file name (byte for byte; the folder is not compared) gains a
    // reference; otherwise the name is loaded into the first free record. -1 when the table is full
    // or the load fails.
    int findOrLoadTexture(std::string_view name);
    // A model's texture: an empty name is no texture (true, handle untouched). A loaded record of
    // that name in the current textureFolder gains a reference; otherwise findOrLoadTexture. False
    // when that fails, with the handle set to -1.
    bool findModelTexture(std::string_view textureName, std::int32_t& textureHandle);
    // Loads textureFolder + name (with its alpha companion) into record index, replacing its
    // surface. Returns index, or -1 when the image cannot be loaded (the record is unchanged) or the
    // surface cannot be created (reported).
    int loadTextureRecord(int index, std::string_view name);
    // Drops one reference; the last one frees the record and its surface.
    void releaseTexture(int index);
    // Releases every surface; records keep their state, names and counts.
    void releaseAllTextureSurfaces();
    // Loads every loaded record again from its folder and file, keeping its index and count.
    // textureFolder is left at the last record's folder. A record that fails stays loaded without a
    // surface, and draws untextured.
    void reloadAllTextures();

    // Binds the record's surface to stage 0 (only when it changes); a negative index or a record
    // without a surface unbinds.
    void selectTexture(int index);
    int currentTexture() const { return currentTexture_; }

    // index must be within 0 … kRecordCount - 1.
    const TEXTURE_RECORD& record(int index) const { return records_[index]; }
    // Null when the record has no surface or index is out of range.
    std::shared_ptr<const platform::TextureSurface> surface(int index) const;

private:
    static bool validIndex(int index) { return index >= 0 && index < kRecordCount; }

    void unbindStage0();
    void releaseSurface(int index);

    int colourDepth_;
    std::unique_ptr<display::GX_BMP>& bitmapHolder_;
    SurfaceFailureReport reportSurfaceFailure_;
    platform::Device3D* device_ = nullptr;
    std::optional<platform::PixelFormat> textureFormat_;

    std::string textureFolder_ = "Tex\\";
    std::array<TEXTURE_RECORD, kRecordCount> records_;
    std::array<std::shared_ptr<platform::TextureSurface>, kRecordCount> surfaces_;
    int currentTexture_ = -1;
};

}  // namespace render3d
