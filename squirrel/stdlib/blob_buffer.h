#pragma once
// The byte buffer behind the blob class: a growable array of bytes with a read/write cursor, read
// and written as numbers of the manual's type letters (little-endian, as the reference wrote them on
// x86; this needs a little-endian host), byte by byte, or in runs. Writing past the end grows the buffer; reading never
// goes past it.
//
// To bind it, the VM supplies: the blob instance holding a BlobBuffer; conversions of its arguments
// (the type letter and origin as integers, a number as BlobNumber, another blob's bytes for
// writeblob); the error blobErrorText() gives for a failed status; for seek, 0 for kOk and -1 for
// kSeekOutOfRange; for eos, 1 or null; for flush, 1; for `[]` out of range, "the index 'N' does not
// exist"; and a new blob made of the bytes readBytes returns.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace squirrel::stdlib {

// What readn/writen move: 'i' and 'l' 32-bit integers (Squirrel's integers are 32 bits), 's'/'w'
// signed/unsigned 16-bit, 'c'/'b' signed/unsigned 8-bit, 'f' a float, 'd' a double.
enum class BlobNumberType : uint8_t { kInt32, kInt16, kUint16, kInt8, kUint8, kFloat32, kFloat64 };

// The type of a letter, or nullopt ("invalid format").
std::optional<BlobNumberType> blobNumberType(int32_t letter);
size_t blobNumberSize(BlobNumberType type);

// A script number. Written as an integer type, a float is truncated toward zero (NaN and values
// outside 32 bits give -2147483648, as x86 converts); read, 'f' and 'd' give a float.
using BlobNumber = std::variant<int32_t, float>;

enum class BlobStatus : uint8_t {
    kOk,
    kIoError,         // a number reaches past the end
    kNoDataLeft,      // readblob with nothing to read
    kInvalidOrigin,   // a seek origin other than 'b', 'c', 'e'
    kSeekOutOfRange,  // a seek before the start or past the end (the cursor stays)
    kNegativeSize,    // blob(n) with n < 0
    kNegativeResize,  // resize(n) with n < 0
};

std::string_view blobErrorText(BlobStatus status);

class BlobBuffer {
public:
    // `size` zero bytes; nullopt for a negative size.
    static std::optional<BlobBuffer> withSize(int64_t size);

    size_t size() const { return bytes_.size(); }
    size_t tell() const { return cursor_; }
    bool eos() const { return cursor_ == bytes_.size(); }
    const uint8_t* data() const { return bytes_.data(); }
    bool flush() const { return true; }  // nothing is buffered elsewhere

    // `[]`: the byte at an index, or nullopt outside the buffer; a stored value keeps its low 8 bits.
    std::optional<uint8_t> byteAt(int64_t index) const;
    bool setByteAt(int64_t index, int32_t value);

    // Moves the cursor to `offset` from origin 'b' (start), 'c' (cursor) or 'e' (end).
    BlobStatus seek(int64_t offset, int32_t origin);

    // At the cursor, which then moves past what was read or written (a number cut short by the end
    // fails after moving the cursor to the end).
    BlobStatus readNumber(BlobNumberType type, BlobNumber& value);
    void writeNumber(BlobNumberType type, BlobNumber value);
    // Up to `count` bytes (fewer at the end); kNoDataLeft when that is none. The view lives until the
    // next change of the buffer.
    BlobStatus readBytes(int64_t count, std::string_view& bytes);
    void writeBytes(std::string_view bytes);

    // A smaller size cuts the buffer (and pulls the cursor back to the new end); a larger one changes
    // nothing: the reference only makes room then, and its length stays.
    BlobStatus resize(int64_t size);

    // Reverses the bytes of each whole 16- or 32-bit unit; a shorter tail stays as it is.
    void swap2();
    void swap4();

private:
    void write(const void* source, size_t count);
    // A number's bytes: a fixed-size copy the compiler inlines.
    template <typename T>
    void writeValue(T value);
    template <typename T>
    T readValue();

    std::vector<uint8_t> bytes_;
    size_t cursor_ = 0;
};

}  // namespace squirrel::stdlib
