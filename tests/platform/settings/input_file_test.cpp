/*
 * Checks how the bytes of input.dat become an InputAssignment and back. The file is twenty bytes,
 * read as ten pairs of a key byte followed by a signed pad byte. Each slot the file does not reach
 * keeps its default. The read cases check the first four keys, the first five pad entries and the
 * last slot of each.
 */
#include "platform/settings/input_file.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/game_folder.h"

namespace {

using platform::InputAssignment;

struct AssignmentCase {
    const char* name;
    bool fileExists;
    std::string bytes;
    std::array<uint8_t, 4> firstKeys;
    std::array<int8_t, 5> firstPadMap;
    uint8_t lastKey;
    int8_t lastPad;
};

// The defaults are Z, X, C, S, then 'q' (0x71) for the remaining keys, with pad entries 0 to 9.
// Keys sit at even offsets and pads at odd ones, so in the whole file the final pair PP sets both
// the last key and the last pad to 'P'.
const AssignmentCase kCases[] = {
    {"missing file: defaults", false, "", {'Z', 'X', 'C', 'S'}, {0, 1, 2, 3, 4}, 0x71, 9},
    {"empty file: defaults", true, "", {'Z', 'X', 'C', 'S'}, {0, 1, 2, 3, 4}, 0x71, 9},
    {"one key byte: its pad keeps the default", true, "A", {'A', 'X', 'C', 'S'}, {0, 1, 2, 3, 4}, 0x71, 9},
    {"three bytes",
     true,
     std::string("A\x07"
                 "B",
                 3),
     {'A', 'B', 'C', 'S'},
     {7, 1, 2, 3, 4},
     0x71,
     9},
    {"pad bytes are signed",
     true,
     std::string("A\xFF"
                 "B\x80",
                 4),
     {'A', 'B', 'C', 'S'},
     {-1, -128, 2, 3, 4},
     0x71,
     9},
    {"whole file",
     true,
     std::string("Q\x09W\x08"
                 "E\x07R\x06T\x05YYUUIIOOPP",
                 20),
     {'Q', 'W', 'E', 'R'},
     {9, 8, 7, 6, 5},
     'P',
     'P'},
    {"longer file: the rest ignored",
     true,
     std::string("Q\x09W\x08"
                 "E\x07R\x06T\x05YYUUIIOOPP!!!!",
                 24),
     {'Q', 'W', 'E', 'R'},
     {9, 8, 7, 6, 5},
     'P',
     'P'},
};

TEST(ReadInputAssignment, KeepsTheDefaultsOfWhatIsMissing) {
    for (const AssignmentCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::GameFolder folder;
        if (c.fileExists) folder.write("input.dat", c.bytes);
        const InputAssignment assignment = platform::readInputAssignment();
        for (size_t n = 0; n < c.firstKeys.size(); ++n) EXPECT_EQ(assignment.keys[n], c.firstKeys[n]) << n;
        for (size_t n = 0; n < c.firstPadMap.size(); ++n) EXPECT_EQ(assignment.padMap[n], c.firstPadMap[n]) << n;
        EXPECT_EQ(assignment.keys[9], c.lastKey);
        EXPECT_EQ(assignment.padMap[9], c.lastPad);
    }
}

TEST(WriteInputAssignment, WritesTheTwentyBytesThatReadBackTheSame) {
    testing_support::GameFolder folder;
    InputAssignment assignment;
    assignment.keys[1] = 'A';
    assignment.padMap[2] = -3;
    std::error_code error;
    ASSERT_TRUE(platform::writeInputAssignment(assignment, error)) << error.message();
    // Only slot 1's key and slot 2's pad differ from the defaults, and -3 is written as the byte
    // 0xFD.
    EXPECT_EQ(platform::inputAssignmentBytes(assignment), std::string("Z\x00"
                                                                      "A\x01"
                                                                      "C\xFD"
                                                                      "S\x03"
                                                                      "q\x04q\x05q\x06q\x07q\x08q\x09",
                                                                      20));
    const InputAssignment read = platform::readInputAssignment();
    EXPECT_EQ(read.keys, assignment.keys);
    EXPECT_EQ(read.padMap, assignment.padMap);
}

}  // namespace
