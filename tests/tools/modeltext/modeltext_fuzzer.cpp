// Fuzz target: any bytes as a modeltext text and as a part and an animation file. A text that
// encodes gives a file whose decoded text encodes to the same file; a file that decodes encodes back
// to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/modeltext/model_check.h"
#include "tools/modeltext/model_text.h"

namespace {

void roundTrip(modeltext::FileKind kind, std::string_view bytes) {
    const modeltext::Conversion text = modeltext::decodeFile(kind, bytes);
    if (!text.ok) return;
    const modeltext::Conversion back = modeltext::encodeText(text.output);
    if (!back.ok || back.output != bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const modeltext::Conversion file = modeltext::encodeText(input);
    if (file.ok) {
        roundTrip(modeltext::FileKind::Part, file.output);
        roundTrip(modeltext::FileKind::Anime, file.output);
    }
    roundTrip(modeltext::FileKind::Part, input);
    roundTrip(modeltext::FileKind::Anime, input);
    for (const auto kind : {modeltext::CheckKind::XMesh, modeltext::CheckKind::Part, modeltext::CheckKind::Anime,
                            modeltext::CheckKind::Definition})
        modeltext::checkFile(kind, input);
    return 0;
}
