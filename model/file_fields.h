#pragma once
// The field types of the binary model files (part and animation files): little-endian integers and
// floats with no padding between fields, and fixed 257-byte name fields holding a NUL-terminated
// name (the bytes after the NUL are kept as they were, so a file written back is the same file).

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace model {

static_assert(std::endian::native == std::endian::little, "the model files are little-endian, as is the host");

using NameField = std::array<char, 257>;
using Float3 = std::array<float, 3>;

// The name up to its NUL (the whole field when it has none).
inline std::string_view nameText(const NameField& field) {
    const void* nul = std::memchr(field.data(), 0, field.size());
    return {field.data(), nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field.data()) : field.size()};
}
inline bool hasNul(const NameField& field) {
    return std::memchr(field.data(), 0, field.size()) != nullptr;
}
// A field holding name (cut to 256 bytes) and zeros after it.
inline NameField nameField(std::string_view name) {
    NameField field{};
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size() - 1));
    return field;
}

// C tolower on every byte: how file names are compared, whatever their letter case.
inline std::string lowerCaseBytes(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Whether two values hold the same bytes (so -0 differs from 0, and a NaN equals itself).
template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Plain copies between a value and its bytes at an offset of a file image.
template <typename T>
T loadField(const char* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}
template <typename T>
void storeField(char* bytes, std::size_t offset, const T& value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace model
