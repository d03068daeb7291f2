// Fuzz target: any bytes as a .x mesh, scanned with notes, built into a triangle list and an outline
// hull.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/x_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    model::XMeshData record;
    model::MeshBuffer target, outline;
    std::size_t notes = 0;
    model::readXMeshTextWithOutline(record, text, target, outline, 0.125f, 1.0f,
                                    [&notes](const model::XMeshNote&) { ++notes; });
    if (target.vertexCount != outline.vertexCount) __builtin_trap();
    return 0;
}
