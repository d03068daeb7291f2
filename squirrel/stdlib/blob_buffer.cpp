// A std::vector holds the bytes (its size is the blob's length); numbers are copied in and out with
// memcpy, so unaligned cursors are fine.

#include "squirrel/stdlib/blob_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace squirrel::stdlib {
namespace {

// Numbers are copied with memcpy in the host's own byte order, so the file's little-endian layout
// holds only on little-endian hosts; anywhere else the build fails here.
static_assert(std::endian::native == std::endian::little, "blobs store numbers as the host does");

// The lower bound is the largest float below -2^31, so -2^31 itself passes; the cast then
// truncates toward zero, -3.7 giving -3.
int32_t truncateToInteger(float value) {
    // 2^31 is the first float past the 32-bit range; NaN fails both comparisons.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t asInteger(BlobNumber value) {
    if (const float* real = std::get_if<float>(&value)) return truncateToInteger(*real);
    return std::get<int32_t>(value);
}

float asFloat(BlobNumber value) {
    if (const int32_t* integer = std::get_if<int32_t>(&value)) return static_cast<float>(*integer);
    return std::get<float>(value);
}

}  // namespace

// Both 'i' and 'l' mean a 32-bit integer; any other letter gives nullopt, for the caller to
// reject.
std::optional<BlobNumberType> blobNumberType(int32_t letter) {
    switch (letter) {
        case 'i':
        case 'l':
            return BlobNumberType::kInt32;
        case 's':
            return BlobNumberType::kInt16;
        case 'w':
            return BlobNumberType::kUint16;
        case 'c':
            return BlobNumberType::kInt8;
        case 'b':
            return BlobNumberType::kUint8;
        case 'f':
            return BlobNumberType::kFloat32;
        case 'd':
            return BlobNumberType::kFloat64;
        default:
            return std::nullopt;
    }
}

size_t blobNumberSize(BlobNumberType type) {
    switch (type) {
        case BlobNumberType::kInt32:
        case BlobNumberType::kFloat32:
            return 4;
        case BlobNumberType::kInt16:
        case BlobNumberType::kUint16:
            return 2;
        case BlobNumberType::kInt8:
        case BlobNumberType::kUint8:
            return 1;
        case BlobNumberType::kFloat64:
            return 8;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

// kOk and kSeekOutOfRange both give an empty view, so callers must test the status itself to tell
// them apart.
std::string_view blobErrorText(BlobStatus status) {
    switch (status) {
        case BlobStatus::kOk:
        case BlobStatus::kSeekOutOfRange:
            return {};
        case BlobStatus::kIoError:
            return "io error";
        case BlobStatus::kNoDataLeft:
            return "no data left to read";
        case BlobStatus::kInvalidOrigin:
            return "invalid origin";
        case BlobStatus::kNegativeSize:
            return "cannot create blob with negative size";
        case BlobStatus::kNegativeResize:
            return "cannot resize blob to a negative size";
    }
    return {};
}

std::optional<BlobBuffer> BlobBuffer::withSize(int64_t size) {
    if (size < 0) return std::nullopt;
    BlobBuffer buffer;
    buffer.bytes_.resize(static_cast<size_t>(size));
    return buffer;
}

// Negative indexes are refused before the cast, so they cannot wrap into a large unsigned index.
std::optional<uint8_t> BlobBuffer::byteAt(int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= bytes_.size()) return std::nullopt;
    return bytes_[static_cast<size_t>(index)];
}

bool BlobBuffer::setByteAt(int64_t index, int32_t value) {
    if (index < 0 || static_cast<uint64_t>(index) >= bytes_.size()) return false;
    bytes_[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
    return true;
}

// Origins are 'b' (start), 'c' (cursor) and 'e' (end), and the cursor may land on the size itself.
// With size 10 and cursor 4, seek(6, 'c') gives 10, while seek(-5, 'c') gives -1 and fails,
// leaving the cursor where it was.
BlobStatus BlobBuffer::seek(int64_t offset, int32_t origin) {
    int64_t base = 0;
    switch (origin) {
        case 'b':
            break;
        case 'c':
            base = static_cast<int64_t>(cursor_);
            break;
        case 'e':
            base = static_cast<int64_t>(bytes_.size());
            break;
        default:
            return BlobStatus::kInvalidOrigin;
    }
    const auto size = static_cast<int64_t>(bytes_.size());
    // base is within [0, size], so an offset beyond +-size lands outside whatever the origin.
    if (offset < -size || offset > size) return BlobStatus::kSeekOutOfRange;
    // The check above keeps the sum between -size and 2*size, so it cannot overflow int64.
    const int64_t target = base + offset;
    if (target < 0 || target > size) return BlobStatus::kSeekOutOfRange;
    cursor_ = static_cast<size_t>(target);
    return BlobStatus::kOk;
}

template <typename T>
void BlobBuffer::writeValue(T value) {
    // The cursor never passes the size, so the subtraction cannot wrap; the blob grows only by the
    // bytes that are missing past the cursor.
    if (bytes_.size() - cursor_ < sizeof value) bytes_.resize(cursor_ + sizeof value);
    std::memcpy(bytes_.data() + cursor_, &value, sizeof value);
    cursor_ += sizeof value;
}

template <typename T>
T BlobBuffer::readValue() {
    // No bounds check here: readNumber makes sure that enough bytes remain first.
    T value;
    std::memcpy(&value, bytes_.data() + cursor_, sizeof value);
    cursor_ += sizeof value;
    return value;
}

BlobStatus BlobBuffer::readNumber(BlobNumberType type, BlobNumber& value) {
    // With 3 bytes left and an int32 asked for, the cursor moves to the end and kIoError is
    // returned, leaving `value` untouched.
    if (bytes_.size() - cursor_ < blobNumberSize(type)) {
        // As the original: the bytes there were are read, then the read fails.
        cursor_ = bytes_.size();
        return BlobStatus::kIoError;
    }
    switch (type) {
        case BlobNumberType::kInt32:
            value = readValue<int32_t>();
            break;
        case BlobNumberType::kInt16:
            // Brace widening sign-extends the signed types and zero-extends the unsigned ones:
            // byte 0xFF reads as -1 for 'c' and 255 for 'b'.
            value = int32_t{readValue<int16_t>()};
            break;
        case BlobNumberType::kUint16:
            value = int32_t{readValue<uint16_t>()};
            break;
        case BlobNumberType::kInt8:
            value = int32_t{readValue<int8_t>()};
            break;
        case BlobNumberType::kUint8:
            value = int32_t{readValue<uint8_t>()};
            break;
        case BlobNumberType::kFloat32:
            value = readValue<float>();
            break;
        case BlobNumberType::kFloat64:
            // The double is narrowed to a float, since numbers here hold only float precision.
            value = static_cast<float>(readValue<double>());
            break;
    }
    return BlobStatus::kOk;
}

void BlobBuffer::writeNumber(BlobNumberType type, BlobNumber value) {
    switch (type) {
        case BlobNumberType::kInt32:
            writeValue(asInteger(value));
            break;
        case BlobNumberType::kInt16:
        case BlobNumberType::kUint16:
            // Signed and unsigned widths store the same low bits of the integer: 70000 is written
            // as 4464 in 16 bits.
            writeValue(static_cast<uint16_t>(asInteger(value)));
            break;
        case BlobNumberType::kInt8:
        case BlobNumberType::kUint8:
            writeValue(static_cast<uint8_t>(asInteger(value)));
            break;
        case BlobNumberType::kFloat32:
            writeValue(asFloat(value));
            break;
        case BlobNumberType::kFloat64:
            writeValue(static_cast<double>(asFloat(value)));
            break;
    }
}

BlobStatus BlobBuffer::readBytes(int64_t count, std::string_view& bytes) {
    // A count of zero or less, or a cursor at the end, gives kNoDataLeft. The view points into the
    // buffer and lasts only until the blob next changes.
    const auto available = static_cast<int64_t>(bytes_.size() - cursor_);
    const int64_t taken = std::min(count, available);
    if (taken <= 0) return BlobStatus::kNoDataLeft;
    bytes = {reinterpret_cast<const char*>(bytes_.data() + cursor_), static_cast<size_t>(taken)};
    cursor_ += static_cast<size_t>(taken);
    return BlobStatus::kOk;
}

void BlobBuffer::writeBytes(std::string_view bytes) {
    write(bytes.data(), bytes.size());
}

void BlobBuffer::write(const void* source, size_t count) {
    if (count == 0) return;
    // A blob may be written into itself (b.writeblob(b)): growing moves its bytes, and the two
    // ranges may overlap, so such a source is found again by its offset and moved with memmove.
    const auto* from = static_cast<const uint8_t*>(source);
    // std::less and std::less_equal give a total order even for pointers into other arrays, where
    // the built-in comparisons would not be defined.
    const bool ownBytes = !bytes_.empty() && std::less_equal<>()(bytes_.data(), from) &&
                          std::less<>()(from, bytes_.data() + bytes_.size());
    const size_t ownOffset = ownBytes ? static_cast<size_t>(from - bytes_.data()) : 0;
    // Growing may reallocate, which leaves `from` dangling when it points into this blob; the next
    // line rebuilds it from the offset.
    if (bytes_.size() - cursor_ < count) bytes_.resize(cursor_ + count);
    if (ownBytes) from = bytes_.data() + ownOffset;
    std::memmove(bytes_.data() + cursor_, from, count);
    cursor_ += count;
}

// Only shrinks: a size equal to or above the length leaves the blob as it is, and still returns
// kOk. A shrink pulls the cursor back to the new end.
BlobStatus BlobBuffer::resize(int64_t size) {
    if (size < 0) return BlobStatus::kNegativeResize;
    const auto wanted = static_cast<size_t>(size);
    if (wanted >= bytes_.size()) return BlobStatus::kOk;
    bytes_.resize(wanted);
    cursor_ = std::min(cursor_, wanted);
    return BlobStatus::kOk;
}

// A trailing odd byte is left in place.
void BlobBuffer::swap2() {
    for (size_t i = 0; i + 2 <= bytes_.size(); i += 2) std::swap(bytes_[i], bytes_[i + 1]);
}

// Only whole groups of four are reversed: in a 6-byte blob, bytes 4 and 5 stay as they are.
void BlobBuffer::swap4() {
    for (size_t i = 0; i + 4 <= bytes_.size(); i += 4) {
        std::swap(bytes_[i], bytes_[i + 3]);
        std::swap(bytes_[i + 1], bytes_[i + 2]);
    }
}

}  // namespace squirrel::stdlib
