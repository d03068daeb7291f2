// Drives the software device with whatever the input says: render states, viewports, matrices, depth
// clears and vertices taken raw from the bytes (NaN, infinities and huge values included), through
// both span builds. The target's rows are padded, so a write past a row's end, which stays inside
// the allocation and which AddressSanitizer cannot see, is caught by the padding's check.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/device3d/device3d.h"
#include "platform/device3d/span_drawing.h"

namespace {

using namespace platform;

constexpr int kWidth = 37, kHeight = 29, kPitch = 41;  // odd sizes, so no group ends on a row's end
constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr int kMaxCommands = 64;

// The input read front to back; past its end every value reads as zero bytes.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), left_(size) {}

    bool empty() const { return left_ == 0; }

    template <class T>
    T read() {
        T value{};
        const size_t count = left_ < sizeof value ? left_ : sizeof value;
        std::memcpy(&value, data_, count);
        data_ += count;
        left_ -= count;
        return value;
    }

private:
    const uint8_t* data_;
    size_t left_;
};

BlendFactor blendFactor(uint8_t byte) {
    constexpr BlendFactor kFactors[] = {BlendFactor::Zero, BlendFactor::One, BlendFactor::SourceColor,
                                        BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha};
    return kFactors[byte % 5];
}

// A texture of the input's size (1 … 22 × 1 … 36 texels) and format, its texels from the input.
std::shared_ptr<TextureSurface> makeTexture(Device3D& device, uint8_t shape, ByteReader& input) {
    auto texture =
        device.createTexture(1 + (shape & 7) * 3, 1 + (shape >> 3 & 7) * 5, (shape & 0x40) ? kArgb4444 : kArgb8888);
    if (!texture) return nullptr;
    const TextureSurface::Lock lock = texture->lock();
    for (int i = 0; i < texture->height() * lock.pitch; ++i) lock.bits[i] = std::byte{input.read<uint8_t>()};
    texture->unlock();
    return texture;
}

void runCommand(Device3D& device, const std::shared_ptr<TextureSurface>& texture, ByteReader& input) {
    const uint8_t command = input.read<uint8_t>();
    const bool on = (command & 0x10) != 0;
    const int argument = command >> 4;
    switch (command % 12) {
        case 0:
            device.setDepthTest(on);
            break;
        case 1:
            device.setAlphaBlend(on);
            break;
        case 2:
            device.setBlendFactors(blendFactor(argument), blendFactor(input.read<uint8_t>()));
            break;
        case 3:
            device.setAlphaTest(on);
            device.setAlphaReference(input.read<uint8_t>());
            break;
        case 4:
            device.setCullMode(static_cast<CullMode>(1 + argument % 3));
            break;
        case 5:
            device.setTexture(on ? texture : nullptr);
            break;
        case 6:
            device.setTextureAddress(on ? TextureAddress::Clamp : TextureAddress::Wrap);
            break;
        case 7: {
            // Mostly inside the target; the device refuses the rest.
            D3DVIEWPORT7 viewport;
            viewport.x = input.read<uint8_t>() % 40;
            viewport.y = input.read<uint8_t>() % 32;
            viewport.width = input.read<uint8_t>() % 40;
            viewport.height = input.read<uint8_t>() % 32;
            viewport.minZ = input.read<float>();
            viewport.maxZ = input.read<float>();
            device.setViewport(viewport);
            break;
        }
        case 8:
            device.setTransform(static_cast<TransformKind>(argument % 3), input.read<D3DMATRIX>());
            break;
        case 9:
            device.clearDepth(input.read<float>());
            break;
        case 10: {
            std::vector<D3DLVERTEX> list(3 * (1 + argument % 4));
            for (D3DLVERTEX& vertex : list) vertex = input.read<D3DLVERTEX>();
            device.drawTriangleList(list);
            break;
        }
        case 11: {
            std::vector<D3DTLVERTEX> fan(3 + argument % 5);
            for (D3DTLVERTEX& vertex : fan) vertex = input.read<D3DTLVERTEX>();
            device.drawTriangleFan(fan);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader input(data, size);
    // One pixel past the last row, so that a write just past the target shows too.
    std::vector<uint32_t> pixels(kPitch * kHeight + 1, kUntouched);
    auto device = createDevice3D(DeviceType::RgbEmulation, {pixels.data(), kWidth, kHeight, kPitch});
    const uint8_t setup = input.read<uint8_t>();
    useSpanInstructionSet((setup & 0x80) ? SpanInstructionSet::Sse2 : SpanInstructionSet::Avx2);
    const std::shared_ptr<TextureSurface> texture = makeTexture(*device, setup, input);
    for (int i = 0; i < kMaxCommands && !input.empty(); ++i) runCommand(*device, texture, input);

    for (int y = 0; y < kHeight; ++y) {
        for (int x = kWidth; x < kPitch; ++x) {
            if (pixels[y * kPitch + x] != kUntouched) __builtin_trap();
        }
    }
    if (pixels[kPitch * kHeight] != kUntouched) __builtin_trap();
    return 0;
}
