/*
 * Keeps texture records and their device surfaces side by side, both keyed by record index.
 * Loading reads the image through the shared bitmap holder, creates a surface in the chosen
 * format, and fills it from the image and any alpha companion; the record is then marked loaded
 * with one reference. Later requests for the same name add references, and the last release frees
 * both the surface and the record. On device loss, detachDevice drops only the surfaces;
 * attachDevice and reloadAllTextures then rebuild them under each record's saved folder and count.
 */
#include "render3d/texture_table.h"

#include "display/load_image_file.h"
#include "render3d/texture_fill.h"

namespace render3d {

TextureTable::TextureTable(int colourDepth, std::unique_ptr<display::GX_BMP>& bitmapHolder,
                           SurfaceFailureReport reportSurfaceFailure)
    : colourDepth_(colourDepth), bitmapHolder_(bitmapHolder), reportSurfaceFailure_(std::move(reportSurfaceFailure)) {}

void TextureTable::attachDevice(platform::Device3D& device, std::optional<platform::PixelFormat> textureFormat) {
    device_ = &device;
    textureFormat_ = textureFormat;
    // A new device has nothing bound, so the cached binding is forgotten.
    currentTexture_ = -1;
}

void TextureTable::detachDevice() {
    unbindStage0();
    releaseAllTextureSurfaces();
    device_ = nullptr;
    textureFormat_.reset();
}

int TextureTable::findOrLoadTexture(std::string_view name) {
    int firstFree = -1;
    for (int i = 0; i < kRecordCount; ++i) {
        TEXTURE_RECORD& record = records_[i];
        // A match on file name alone, whatever the folder, reuses the loaded record and adds a
        // reference.
        if (record.loaded() && record.fileName == name) {
            ++record.refCount;
            return i;
        }
        if (!record.loaded() && firstFree < 0) firstFree = i;
    }
    // When every record is loaded and none has this name, the result is -1.
    if (firstFree < 0) return -1;
    return loadTextureRecord(firstFree, name);
}

bool TextureTable::findModelTexture(std::string_view textureName, std::int32_t& textureHandle) {
    // An empty name means a model face without texture: it succeeds and leaves textureHandle
    // unchanged.
    if (textureName.empty()) return true;
    for (int i = 0; i < kRecordCount; ++i) {
        TEXTURE_RECORD& record = records_[i];
        // Here the folder must match too; otherwise findOrLoadTexture may still reuse a same-named
        // record from another folder or load a new one.
        if (record.loaded() && record.fileName == textureName && record.folder == textureFolder_) {
            ++record.refCount;
            textureHandle = i;
            return true;
        }
    }
    textureHandle = findOrLoadTexture(textureName);
    return textureHandle != -1;
}

int TextureTable::loadTextureRecord(int index, std::string_view name) {
    if (!validIndex(index)) return -1;
    // The device is unbound before the surface is replaced, so it keeps no binding to the released
    // surface.
    if (currentTexture_ >= 0) unbindStage0();
    releaseSurface(index);

    const std::string path = textureFolder_ + std::string(name);
    // The image is read into bitmapHolder_, which still holds it after return. On failure the
    // result is -1; the record's fields are untouched, but its surface is already released.
    if (!display::loadImageFile(path.c_str(), bitmapHolder_)) return -1;
    const display::GX_BMP& image = *bitmapHolder_;

    std::shared_ptr<platform::TextureSurface> surface;
    if (device_ != nullptr && textureFormat_)
        surface = device_->createTexture(image.width(), image.height(), *textureFormat_);
    // Without an attached device or a found format no surface is made, and the failure report
    // runs.
    if (!surface) {
        if (reportSurfaceFailure_) reportSurfaceFailure_();
        return -1;
    }

    std::unique_ptr<display::GX_BMP> companion;
    const std::string companionName = alphaCompanionName(name);
    const bool hasCompanion =
        !companionName.empty() && display::loadImageFile((textureFolder_ + companionName).c_str(), companion);
    // At a display depth other than 16 or 32 the surface is kept but not filled.
    if (const auto packing = TexelPacking::forDisplayDepth(colourDepth_, surface->format())) {
        fillTexture(*surface, *packing, image, hasCompanion ? companion.get() : nullptr);
    }
    surfaces_[index] = std::move(surface);

    TEXTURE_RECORD& record = records_[index];
    record.state = TEXTURE_RECORD::kLoaded;
    record.refCount = 1;
    record.fileName = name;
    record.folder = textureFolder_;
    record.imageRect = {0, 0, image.width(), image.height()};
    record.index = index;
    return index;
}

void TextureTable::releaseTexture(int index) {
    // Releasing a record nobody holds would drive its count below zero; such calls are ignored.
    if (!validIndex(index) || !records_[index].loaded()) return;
    // Only the release that brings the count to 0 frees the surface and resets the record to free.
    if (--records_[index].refCount > 0) return;
    if (currentTexture_ >= 0) unbindStage0();
    releaseSurface(index);
    records_[index] = TEXTURE_RECORD{};
}

void TextureTable::releaseAllTextureSurfaces() {
    for (int i = 0; i < kRecordCount; ++i) releaseSurface(i);
}

void TextureTable::reloadAllTextures() {
    for (int i = 0; i < kRecordCount; ++i) {
        if (!records_[i].loaded()) continue;
        // loadTextureRecord builds the path from textureFolder_, so each record's folder is
        // restored first; afterward textureFolder_ is left at the last reloaded record's folder.
        textureFolder_ = records_[i].folder;
        const std::int32_t refCount = records_[i].refCount;
        const std::string fileName = records_[i].fileName;
        loadTextureRecord(i, fileName);
        // Loading sets the count to 1, so the saved count is put back.
        records_[i].refCount = refCount;
    }
}

void TextureTable::selectTexture(int index) {
    // Selecting the record already bound does nothing; an index without a surface unbinds whatever
    // is bound.
    if (validIndex(index) && surfaces_[index]) {
        if (index == currentTexture_) return;
        if (currentTexture_ >= 0) unbindStage0();
        if (device_ != nullptr) device_->setTexture(surfaces_[index]);
        currentTexture_ = index;
        return;
    }
    if (currentTexture_ != -1) unbindStage0();
}

std::shared_ptr<const platform::TextureSurface> TextureTable::surface(int index) const {
    return validIndex(index) ? surfaces_[index] : nullptr;
}

void TextureTable::unbindStage0() {
    if (device_ != nullptr) device_->setTexture(nullptr);
    currentTexture_ = -1;
}

void TextureTable::releaseSurface(int index) {
    surfaces_[index].reset();
}

}  // namespace render3d
