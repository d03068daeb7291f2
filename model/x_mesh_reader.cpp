// The .x mesh scan: the numbers of the Mesh, MeshMaterialList, Material, TextureFilename,
// MeshNormals and MeshTextureCoords templates, read as tokens in the order those templates write
// them, and the readers that scan and then build.
//
// Every count is held against the bytes left after it before anything is sized for it (each item
// needs at least its own text and a separator), so a broken or hostile count gives an empty mesh
// instead of a huge allocation or a long loop over nothing.

#include <cstdio>
#include <optional>
#include <string>

#include "model/c_numbers.h"
#include "model/game_file_bytes.h"
#include "model/x_mesh.h"
#include "model/x_mesh_scanner.h"

namespace model {
namespace {

// The least text of one item: each number is at least one character and a separator.
constexpr std::size_t kPositionBytes = 6;
// An index needs one digit and a separator (2). The other minimums are two bytes per float read:
// three for a position or normal (6), eleven for a material (22), two for a texture coordinate
// (4).
constexpr std::size_t kIndexBytes = 2;
constexpr std::size_t kMaterialBytes = 22;
constexpr std::size_t kTexCoordBytes = 4;

// Makes one scan of one text into record_. run() walks the templates in order, and every read goes
// through the one scanner_ cursor. notes_ is held by reference, so the notes must outlive the
// scan.
class MeshScan {
public:
    MeshScan(XMeshData& record, std::string_view text, const XMeshNotes& notes)
        : record_(record), scanner_(text), notes_(notes) {}

    bool run();

private:
    // The result of nextToken is dropped, so past the end of the text the token is empty and
    // readInt and readFloat convert that empty view. The view is used at once, before the next
    // read can overwrite the buffer behind it.
    std::string_view token() {
        std::string_view t;
        scanner_.nextToken(t);
        return t;
    }
    std::int32_t readInt() { return textToInt(token()); }
    float readFloat() { return textToFloat(token()); }
    D3DVECTOR readVector() {
        D3DVECTOR v;
        v.x = readFloat();
        v.y = readFloat();
        v.z = readFloat();
        return v;
    }
    // Notes go out only when notes_ is set. empties marks the notes that come with the mesh being
    // read as empty, and refusalOnStandardError prints only those.
    void note(std::size_t offset, std::string text, bool empties = false) {
        if (notes_) notes_({offset, std::move(text), empties});
    }
    // A count of items of at least itemBytes each; nothing (and the scan refused) when it is
    // negative or more than the rest of the text can hold.
    std::optional<std::int32_t> readCount(const char* what, std::size_t itemBytes);
    bool readFaces(std::int32_t& count, std::vector<XFace>& faces, const char* what, bool countTriangles);
    void readMaterials(std::size_t& startLine);

    XMeshData& record_;
    XScanner scanner_;
    const XMeshNotes& notes_;
};

// Dividing the bytes left, rather than multiplying the count, keeps the test free of overflow.
// Example: 10 positions with 50 bytes left give 50 / 6 = 8, fewer than 10, so the count is
// refused. A negative count is refused the same way, and the note points at the count's own token.
std::optional<std::int32_t> MeshScan::readCount(const char* what, std::size_t itemBytes) {
    const std::int32_t count = readInt();
    const std::size_t at = scanner_.tokenOffset();
    const std::size_t left = scanner_.bytesLeft();
    if (count >= 0 && static_cast<std::size_t>(count) <= left / itemBytes) return count;
    note(at,
         std::to_string(count) + " " + what + " cannot be held by the " + std::to_string(left) +
             " bytes left: the mesh is read as empty",
         true);
    return std::nullopt;
}

// Each face's corner count gets the same bytes-left test as the face count, before its indices are
// read. Indices past the fourth are read and dropped but still take part in the range test. With
// countTriangles the conditions match makesTriangles in the builders. The builders size their
// buffers by triangleVertexCount and write one vertex per corner they accept, so the two must
// agree.
bool MeshScan::readFaces(std::int32_t& count, std::vector<XFace>& faces, const char* what, bool countTriangles) {
    const auto faceCount = readCount(what, kIndexBytes);
    if (!faceCount) return false;
    count = *faceCount;
    faces.resize(static_cast<std::size_t>(count));
    for (std::int32_t f = 0; f < count; ++f) {
        XFace& face = faces[f];
        face.n = readInt();
        const std::size_t at = scanner_.tokenOffset();
        if (face.n > 0 && static_cast<std::size_t>(face.n) > scanner_.bytesLeft() / kIndexBytes) {
            note(at,
                 std::to_string(face.n) + " corners cannot be held by the " + std::to_string(scanner_.bytesLeft()) +
                     " bytes left: the mesh is read as empty",
                 true);
            return false;
        }
        bool inRange = true;
        for (std::int32_t c = 0; c < face.n; ++c) {
            const std::int32_t index = readInt();
            if (c < 4) face.index[c] = index;
            inRange = inRange && index >= 0 && index < record_.positionCount;
        }
        if (!countTriangles) continue;
        if (face.n != 3 && face.n != 4) {
            note(at, "face " + std::to_string(f) + " has " + std::to_string(face.n) + " corners: no triangle");
        } else if (!inRange) {
            note(at, "face " + std::to_string(f) + " names a position that does not exist: no triangle");
        } else {
            record_.triangleVertexCount += face.n == 4 ? 6 : 3;
        }
    }
    return true;
}

// Each material is looked for from startLine on, so materials are taken in file order, and its
// eleven floats start on the line after the Material line. A TextureFilename is taken only when it
// is the very next line after the one the floats end on. startLine moves past whatever was read,
// so the next search starts there.
void MeshScan::readMaterials(std::size_t& startLine) {
    for (std::int32_t k = 0; k < record_.materialCount; ++k) {
        const std::size_t line = scanner_.findKeywordLine(startLine, "Material");
        if (line == XScanner::kNoLine) {
            // The start line stays, so no later material is found either: all stay zero.
            note(scanner_.cursorOffset(), "material " + std::to_string(k) + " of " +
                                              std::to_string(record_.materialCount) +
                                              " has no Material template: it and the rest are all zero");
            return;
        }
        scanner_.moveToLine(scanner_.lineAfter(line));
        D3DMATERIAL7& material = record_.materials[k];
        material.ambient.r = readFloat();
        material.ambient.g = readFloat();
        material.ambient.b = readFloat();
        material.ambient.a = readFloat();
        material.power = readFloat();
        material.diffuse.r = readFloat();
        material.diffuse.g = readFloat();
        material.diffuse.b = readFloat();
        material.specular.r = readFloat();
        material.specular.g = readFloat();
        material.specular.b = readFloat();
        const std::size_t nameLine = scanner_.lineAfter(scanner_.cursorLine());
        if (!scanner_.lineMatches(nameLine, "TextureFilename")) {
            startLine = nameLine;
            continue;
        }
        scanner_.moveToLine(scanner_.lineAfter(nameLine));
        const std::string_view name = token();
        // The quotes around the name go; a token too short to hold them gives no name.
        if (name.size() >= 2) record_.textureNames[k] = std::string(name.substr(1, name.size() - 2));
        startLine = scanner_.cursorLine();
    }
}

// Positions and faces come first, from the lines after the Mesh line. MeshMaterialList and
// MeshNormals are each searched from the Mesh line on, while MeshTextureCoords is searched only
// from where the last section read ended. Any refused count returns false, and scanXMesh then
// empties the record.
bool MeshScan::run() {
    // Set first, so that scanXMesh can keep it across a refusal.
    record_.lineCount = static_cast<std::int32_t>(scanner_.lineCount());
    const std::size_t meshLine = scanner_.findKeywordLine(scanner_.firstLine(), "Mesh");
    if (meshLine == XScanner::kNoLine) {
        note(0, "no line begins a Mesh template: there is no mesh");
        return false;
    }
    scanner_.moveToLine(scanner_.lineAfter(meshLine));

    const auto positionCount = readCount("positions", kPositionBytes);
    if (!positionCount) return false;
    record_.positionCount = *positionCount;
    record_.positions.resize(static_cast<std::size_t>(*positionCount));
    for (D3DVECTOR& position : record_.positions) position = readVector();
    // Reset before readFaces adds 3 or 6 for each face that makes triangles.
    record_.triangleVertexCount = 0;
    if (!readFaces(record_.faceCount, record_.faces, "faces", true)) return false;

    std::size_t startLine = scanner_.cursorLine();
    const std::size_t listLine = scanner_.findKeywordLine(meshLine, "MeshMaterialList");
    if (listLine != XScanner::kNoLine) {
        scanner_.moveToLine(scanner_.lineAfter(listLine));
        // Both counts are checked before anything is sized. The material count is held against the
        // bytes left even though its floats lie further on.
        const auto materialCount = readCount("materials", kMaterialBytes);
        if (!materialCount) return false;
        const auto faceMaterialCount = readCount("face materials", kIndexBytes);
        if (!faceMaterialCount) return false;
        record_.materialCount = *materialCount;
        record_.materials.assign(static_cast<std::size_t>(*materialCount), D3DMATERIAL7{});
        record_.textureNames.assign(static_cast<std::size_t>(*materialCount), std::string());
        record_.faceMaterialCount = *faceMaterialCount;
        record_.faceMaterials.resize(static_cast<std::size_t>(*faceMaterialCount));
        // Face material values are not range-checked here; faceMaterialIndex in the builders turns
        // a missing or out-of-range one into -1.
        for (std::int32_t& material : record_.faceMaterials) material = readInt();
        startLine = scanner_.cursorLine();
        readMaterials(startLine);
    } else {
        note(0, "no MeshMaterialList: every face has the all-zero material");
    }

    std::size_t coordsFrom = startLine;
    const std::size_t normalsLine = scanner_.findKeywordLine(meshLine, "MeshNormals");
    if (normalsLine != XScanner::kNoLine) {
        scanner_.moveToLine(scanner_.lineAfter(normalsLine));
        const auto normalCount = readCount("normals", kPositionBytes);
        if (!normalCount) return false;
        record_.normalCount = *normalCount;
        record_.normals.resize(static_cast<std::size_t>(*normalCount));
        for (D3DVECTOR& normal : record_.normals) normal = readVector();
        if (!readFaces(record_.normalFaceCount, record_.normalFaces, "normal faces", false)) return false;
        coordsFrom = scanner_.cursorLine();
    } else {
        note(0, "no MeshNormals: every normal is (0, 0, 0)");
    }

    // The search starts after the normals, or after the materials or faces when there are none, so
    // a MeshTextureCoords above that line is not found.
    const std::size_t coordsLine = scanner_.findKeywordLine(coordsFrom, "MeshTextureCoords");
    if (coordsLine != XScanner::kNoLine) {
        scanner_.moveToLine(scanner_.lineAfter(coordsLine));
        const auto texCoordCount = readCount("texture coordinates", kTexCoordBytes);
        if (!texCoordCount) return false;
        record_.texCoordCount = *texCoordCount;
        record_.texCoords.resize(static_cast<std::size_t>(*texCoordCount));
        // The count is not tied to the position count; the builders read coordinates only for
        // positions below it.
        for (auto& uv : record_.texCoords) {
            uv[0] = readFloat();
            uv[1] = readFloat();
        }
    }
    return true;
}

// The one line a refused mesh leaves on standard error.
XMeshNotes refusalOnStandardError(std::string_view path, std::string_view text) {
    // The lambda keeps path and text as views, so both must outlive it. It drops notes without
    // empties and turns a note's offset into a line number through lineOfOffset.
    return [path, text](const XMeshNote& note) {
        if (!note.empties) return;
        std::fprintf(stderr, "%.*s: line %zu: %s\n", static_cast<int>(path.size()), path.data(),
                     lineOfOffset(text, note.offset), note.text.c_str());
    };
}

// The builders run only after a successful scan, and the outline only when a buffer is given. A
// refused scan leaves both buffers cleared.
void readMesh(XMeshData& record, std::string_view text, MeshBuffer& target, MeshBuffer* outline, float thickness,
              float alpha, const XMeshNotes& notes) {
    if (scanXMesh(record, text, notes)) {
        buildTriangleList(record, target, alpha);
        if (outline) buildOutlineHull(record, *outline, thickness, alpha);
        return;
    }
    clearMeshBuffer(target);
    if (outline) clearMeshBuffer(*outline);
}

// Returns false only when the file cannot be opened. A file over kMaxXFileBytes is not scanned:
// the record stays freed, both buffers are cleared, and the result is still true.
bool readMeshFile(XMeshData& record, std::string_view path, MeshBuffer& target, MeshBuffer* outline, float thickness,
                  float alpha) {
    freeXMeshData(record);
    const GameFileBytes file = readGameFileBytes(path, kMaxXFileBytes);
    if (!file.opened) return false;
    if (file.tooLarge) {
        std::fprintf(stderr, "%.*s: larger than %zu bytes: read as an empty mesh\n", static_cast<int>(path.size()),
                     path.data(), kMaxXFileBytes);
        clearMeshBuffer(target);
        if (outline) clearMeshBuffer(*outline);
        return true;
    }
    readMesh(record, file.bytes, target, outline, thickness, alpha, refusalOnStandardError(path, file.bytes));
    return true;
}

}  // namespace

// The record is freed before the scan, so nothing of an earlier mesh remains; after a refusal only
// the line count survives.
bool scanXMesh(XMeshData& record, std::string_view text, const XMeshNotes& notes) {
    freeXMeshData(record);
    if (MeshScan(record, text, notes).run()) return true;
    const std::int32_t lineCount = record.lineCount;
    freeXMeshData(record);
    record.lineCount = lineCount;
    return false;
}

void readXMeshText(XMeshData& record, std::string_view text, MeshBuffer& target, float alpha, const XMeshNotes& notes) {
    readMesh(record, text, target, nullptr, 0, alpha, notes);
}

void readXMeshTextWithOutline(XMeshData& record, std::string_view text, MeshBuffer& target, MeshBuffer& outline,
                              float thickness, float alpha, const XMeshNotes& notes) {
    readMesh(record, text, target, &outline, thickness, alpha, notes);
}

bool readXMesh(XMeshData& record, std::string_view path, MeshBuffer& target, float alpha) {
    return readMeshFile(record, path, target, nullptr, 0, alpha);
}

bool readXMeshWithOutline(XMeshData& record, std::string_view path, MeshBuffer& target, MeshBuffer& outline,
                          float thickness, float alpha) {
    return readMeshFile(record, path, target, &outline, thickness, alpha);
}

// A function-local static: every caller gets the same record, so each read into it replaces the
// last.
XMeshData& sharedParseRecord() {
    static XMeshData record;
    return record;
}

}  // namespace model
