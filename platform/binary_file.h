#pragma once

// A game file opened for reading (images, palettes, sounds), with little-endian field reads and a
// count of the bytes left, so that a reader can check what a header announces against what the file holds
// before it allocates or reads anything.

#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

class BinaryFile {
public:
    // Opens a game file for reading; isOpen() tells whether that worked.
    static BinaryFile open(const char* gamePath);
    // Takes over an open stream (or none).
    explicit BinaryFile(std::FILE* file);

    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t remaining() const { return remaining_; }

    // Reads exactly size bytes; false (and nothing promised about data) when fewer are left.
    bool read(void* data, std::size_t size);
    // Reads up to size bytes, zero-filling the rest; returns how many came from the file.
    std::size_t readAvailable(void* data, std::size_t size);
    bool readInt32(std::int32_t& value);
    bool readUint32(std::uint32_t& value);
    bool readUint16(std::uint16_t& value);
    // Moves past size bytes; false when fewer are left.
    bool skip(std::uint64_t size);

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t remaining_ = 0;
};

}  // namespace platform
