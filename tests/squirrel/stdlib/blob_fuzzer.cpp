// Fuzzes the blob buffer with a sequence of operations: each input byte picks an operation, the
// following bytes give its operands (type letters, offsets, origins, sizes). Nothing may crash or
// read outside the buffer, and the cursor never passes the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "squirrel/stdlib/blob_buffer.h"

namespace {

using squirrel::stdlib::BlobBuffer;
using squirrel::stdlib::BlobNumber;

// Hands out the input bytes in order as operands; once they run out byte() returns 0, so the last
// operation still gets a full set of operands.
class Operands {
public:
    Operands(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ == size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Builds a signed 32-bit value from the next four bytes, first byte highest; bytes missing
    // past the end count as 0.
    int32_t integer() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | byte();
        return static_cast<int32_t>(value);
    }
    // Small offsets most of the time, so seeks land inside the buffer often.
    int64_t offset() { return static_cast<int8_t>(byte()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Operands in(data, size);
    // The first byte sets the starting size, 0 to 63, which is never negative, so withSize always
    // gives a value to dereference.
    BlobBuffer blob = *BlobBuffer::withSize(in.byte() % 64);
    while (!in.empty()) {
        // Each opcode is taken modulo 12: writes get two of the twelve values, and 11 falls
        // through to the relative seek under default.
        switch (in.byte() % 12) {
            case 0:
            case 1: {
                const auto type = squirrel::stdlib::blobNumberType(in.byte());
                if (!type) break;
                const int32_t bits = in.integer();
                float real;
                // The same bits go in either as a float or as an integer, picked by the low bit of
                // the next byte, so NaNs, infinities and out-of-range floats reach writeNumber.
                std::memcpy(&real, &bits, sizeof real);
                blob.writeNumber(*type, in.byte() & 1 ? BlobNumber{real} : BlobNumber{bits});
                break;
            }
            case 2: {
                const auto type = squirrel::stdlib::blobNumberType(in.byte());
                BlobNumber value;
                if (type) blob.readNumber(*type, value);
                break;
            }
            case 3:
                blob.seek(in.offset(), in.byte());
                break;
            case 4:
                blob.resize(in.offset());
                break;
            case 5: {
                std::string_view bytes;
                if (blob.readBytes(in.offset(), bytes) == squirrel::stdlib::BlobStatus::kOk) {
                    volatile char sink = 0;
                    // The volatile sum forces every byte of the returned view to be read, so a
                    // view reaching outside the buffer shows up under a sanitizer.
                    for (const char c : bytes) sink = sink + c;
                }
                break;
            }
            case 6: {
                const char bytes[] = "0123456789abcdef";
                // sizeof bytes is 17 counting the terminating NUL, so lengths 0 to 16 stay inside
                // the array.
                blob.writeBytes(std::string_view(bytes, in.byte() % sizeof bytes));
                break;
            }
            case 7:
                blob.setByteAt(in.offset(), in.integer());
                break;
            case 8:
                blob.byteAt(in.offset());
                break;
            case 9:
                blob.swap2();
                break;
            case 10:
                blob.swap4();
                break;
            default:
                blob.seek(in.offset(), 'c');
                break;
        }
        // The cursor bound is checked after every operation; abort() turns a breach into a
        // reported crash.
        if (blob.tell() > blob.size()) std::abort();
    }
    return 0;
}
