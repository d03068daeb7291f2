/*
 * Reads game files while keeping a count of the bytes left. The count is measured once at opening
 * by seeking to the end, so an exact read or skip that asks for more than remains is refused
 * before the stream is touched.
 */
#include "platform/binary_file.h"

#include <algorithm>
#include <cstring>

#include "platform/game_files.h"

namespace platform {

BinaryFile BinaryFile::open(const char* gamePath) {
    return BinaryFile(openGameFile(gamePath, "rb"));
}

BinaryFile::BinaryFile(std::FILE* file) : file_(file) {
    if (!file_) return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // A failed seek or ftell leaves remaining_ at 0, so every exact read fails, while
        // readAvailable still reads.
        if (size > 0) remaining_ = static_cast<std::uint64_t>(size);
    }
    std::rewind(file);
}

bool BinaryFile::read(void* data, std::size_t size) {
    if (!file_ || size > remaining_) return false;
    const std::size_t got = std::fread(data, 1, size, file_.get());
    remaining_ -= got;
    return got == size;
}

std::size_t BinaryFile::readAvailable(void* data, std::size_t size) {
    const std::size_t got = file_ ? std::fread(data, 1, size, file_.get()) : 0;
    // Clamped because fread may return more bytes than were counted at opening, and the count must
    // not wrap below zero.
    remaining_ -= std::min<std::uint64_t>(got, remaining_);
    std::memset(static_cast<std::uint8_t*>(data) + got, 0, size - got);
    return got;
}

bool BinaryFile::skip(std::uint64_t size) {
    if (!file_ || size > remaining_) return false;
    if (std::fseek(file_.get(), static_cast<long>(size), SEEK_CUR) != 0) return false;
    remaining_ -= size;
    return true;
}

bool BinaryFile::readUint32(std::uint32_t& value) {
    std::uint8_t bytes[4];
    if (!read(bytes, sizeof bytes)) return false;
    // Little-endian: the bytes 01 02 03 04 give 0x04030201; the top byte is widened first so its
    // shift cannot reach an int's sign bit.
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

bool BinaryFile::readInt32(std::int32_t& value) {
    std::uint32_t bits;
    if (!readUint32(bits)) return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool BinaryFile::readUint16(std::uint16_t& value) {
    std::uint8_t bytes[2];
    if (!read(bytes, sizeof bytes)) return false;
    value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

}  // namespace platform
