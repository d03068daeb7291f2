// The blob buffer against the reference's results (blob_basic and blob_convert in the Squirrel
// corpus): every type letter, growth, seeks, bounds, resize and byte swaps.

#include "squirrel/stdlib/blob_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace squirrel::stdlib {
namespace {

// Copies the blob's size() bytes starting at data() into a vector, so a test can compare the whole
// contents in one EXPECT_EQ.
std::vector<uint8_t> contents(const BlobBuffer& blob) {
    return {blob.data(), blob.data() + blob.size()};
}

// Dereferences the result of withSize without a check, which holds only for non-negative sizes,
// since withSize(-1) yields no value (see StartsZeroedAndRefusesNegativeSizes).
BlobBuffer blobOf(int64_t size) {
    return *BlobBuffer::withSize(size);
}

// On an unknown letter the ASSERT returns only from this helper, so the calling test keeps
// running; the write itself moves the cursor past the new bytes.
void writeLetter(BlobBuffer& blob, char letter, BlobNumber value) {
    const std::optional<BlobNumberType> type = blobNumberType(letter);
    ASSERT_TRUE(type.has_value()) << letter;
    blob.writeNumber(*type, value);
}

// Only for letters blobNumberType knows, as its result is dereferenced without a check; a failed
// read is reported through EXPECT and the value is still returned.
BlobNumber readLetter(BlobBuffer& blob, char letter) {
    BlobNumber value;
    EXPECT_EQ(blob.readNumber(*blobNumberType(letter), value), BlobStatus::kOk) << letter;
    return value;
}

TEST(BlobBuffer, WritesAndReadsEveryTypeLetter) {
    BlobBuffer blob = blobOf(0);
    writeLetter(blob, 'i', 0x12345678);
    EXPECT_EQ(blob.size(), 4u);
    EXPECT_EQ(blob.tell(), 4u);
    writeLetter(blob, 's', -2);
    writeLetter(blob, 'w', 65535);
    writeLetter(blob, 'c', -1);
    writeLetter(blob, 'b', 200);
    writeLetter(blob, 'f', 1.5f);
    writeLetter(blob, 'd', 2.25f);
    writeLetter(blob, 'l', 7);
    // Little-endian, one run per letter: i is 4 bytes (78 56 34 12), s 2 (fe ff for -2), w 2, c 1,
    // b 1 (c8 for 200), f 4 (1.5f), d 8 (2.25 as a double) and l 4; 4+2+2+1+1+4+8+4 makes the 26
    // bytes that tell() reports after reading them back.
    EXPECT_EQ(contents(blob),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xc8, 0x00, 0x00, 0xc0,
                                    0x3f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40, 0x07, 0x00, 0x00, 0x00}));
    // eos() is true while the cursor sits at size(), here right after the last write.
    EXPECT_TRUE(blob.eos());
    ASSERT_EQ(blob.seek(0, 'b'), BlobStatus::kOk);
    EXPECT_FALSE(blob.eos());
    EXPECT_EQ(readLetter(blob, 'i'), BlobNumber{0x12345678});
    EXPECT_EQ(readLetter(blob, 's'), BlobNumber{-2});
    EXPECT_EQ(readLetter(blob, 'w'), BlobNumber{65535});
    EXPECT_EQ(readLetter(blob, 'c'), BlobNumber{-1});
    EXPECT_EQ(readLetter(blob, 'b'), BlobNumber{200});
    EXPECT_EQ(readLetter(blob, 'f'), BlobNumber{1.5f});
    EXPECT_EQ(readLetter(blob, 'd'), BlobNumber{2.25f});
    EXPECT_EQ(readLetter(blob, 'l'), BlobNumber{7});
    EXPECT_EQ(blob.tell(), 26u);
}

// As the original: the bytes there are are read, so the cursor ends at the end.
TEST(BlobBuffer, ReadingPastTheEndFailsAfterReadingWhatThereIs) {
    BlobBuffer blob = blobOf(3);
    BlobNumber value;
    EXPECT_EQ(blob.readNumber(BlobNumberType::kInt32, value), BlobStatus::kIoError);
    EXPECT_EQ(blob.tell(), 3u);
    EXPECT_EQ(blobErrorText(BlobStatus::kIoError), "io error");
}

TEST(BlobBuffer, ReadsSignedAndUnsignedViews) {
    BlobBuffer blob = blobOf(0);
    writeLetter(blob, 'w', 0xFFFF);
    writeLetter(blob, 'b', 0x80);
    // The same two bytes FF FF read as 's' give -1 and as 'w' give 65535; byte 2, 0x80, reads as
    // -128 under 'c' and as 128 under 'b'.
    blob.seek(0, 'b');
    EXPECT_EQ(readLetter(blob, 's'), BlobNumber{-1});
    blob.seek(0, 'b');
    EXPECT_EQ(readLetter(blob, 'w'), BlobNumber{65535});
    EXPECT_EQ(readLetter(blob, 'c'), BlobNumber{-128});
    blob.seek(2, 'b');
    EXPECT_EQ(readLetter(blob, 'b'), BlobNumber{128});
}

TEST(BlobBuffer, WritingCutsAndConvertsNumbers) {
    BlobBuffer blob = blobOf(0);
    writeLetter(blob, 's', 0x12345);
    writeLetter(blob, 'b', 300);
    writeLetter(blob, 'c', -129);
    writeLetter(blob, 'f', 3);
    // Integers keep only their low bytes: 0x12345 as 's' leaves 45 23, 300 as 'b' leaves 0x2c (300
    // - 256) and -129 as 'c' leaves 0x7f; the integer 3 under 'f' is stored as the float 3.0f (00
    // 00 40 40).
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{0x45, 0x23, 0x2c, 0x7f, 0x00, 0x00, 0x40, 0x40}));
    blob.seek(4, 'b');
    EXPECT_EQ(readLetter(blob, 'f'), BlobNumber{3.0f});

    BlobBuffer floats = blobOf(0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float written;
        int32_t read;
    } conversions[] = {{3.99f, 3}, {-3.99f, -3}, {nan, INT32_MIN}, {3e9f, INT32_MIN}, {-3e9f, INT32_MIN}};
    for (const auto& c : conversions) writeLetter(floats, 'i', c.written);
    floats.seek(0, 'b');
    for (const auto& c : conversions) {
        SCOPED_TRACE(testing::Message() << "written " << c.written);
        EXPECT_EQ(readLetter(floats, 'i'), BlobNumber{c.read});
    }
}

TEST(BlobBuffer, DoublesHoldTheFloatTheyAreGiven) {
    BlobBuffer blob = blobOf(0);
    writeLetter(blob, 'd', 0.1f);
    blob.seek(0, 'b');
    EXPECT_EQ(readLetter(blob, 'd'), BlobNumber{0.1f});
    // 'd' widens the float, so 0.1f is stored as the double 0x3FB99999A0000000 and not as the
    // double nearest 0.1; read back as two little-endian 'i' words, it gives the low half
    // 0xa0000000 first and then the high half.
    blob.seek(0, 'b');
    EXPECT_EQ(readLetter(blob, 'i'), BlobNumber{static_cast<int32_t>(0xa0000000u)});
    EXPECT_EQ(readLetter(blob, 'i'), BlobNumber{0x3fb99999});
}

TEST(BlobBuffer, KnowsOnlyTheManualsLetters) {
    for (const char letter : std::string("iswcbfdl")) EXPECT_TRUE(blobNumberType(letter).has_value()) << letter;
    for (const char letter : std::string("xzqIL\0", 6)) EXPECT_FALSE(blobNumberType(letter).has_value()) << letter;
    // The argument is wider than a char: 0x100 + 'i' is refused, so only values equal to a letter
    // match, not values whose low byte does.
    EXPECT_FALSE(blobNumberType(0x100 + 'i').has_value());
}

TEST(BlobBuffer, StartsZeroedAndRefusesNegativeSizes) {
    // withSize fills the new bytes with zero; eos() is false at offset 0 of a non-empty blob and
    // true for an empty one.
    const BlobBuffer blob = blobOf(4);
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_FALSE(blob.eos());
    EXPECT_TRUE(blobOf(0).eos());
    EXPECT_FALSE(BlobBuffer::withSize(-1).has_value());
    EXPECT_EQ(blobErrorText(BlobStatus::kNegativeSize), "cannot create blob with negative size");
}

TEST(BlobBuffer, IndexesBytesWithinBounds) {
    BlobBuffer blob = blobOf(4);
    EXPECT_TRUE(blob.setByteAt(0, 0x41));
    EXPECT_TRUE(blob.setByteAt(1, 255));
    // setByteAt stores the low 8 bits of its value, so 263 becomes 7 and -1 becomes 0xff; indexes
    // outside [0, size) make both setByteAt and byteAt refuse.
    EXPECT_TRUE(blob.setByteAt(2, 256 + 7));
    EXPECT_TRUE(blob.setByteAt(3, -1));
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{0x41, 0xff, 0x07, 0xff}));
    EXPECT_FALSE(blob.setByteAt(4, 1));
    EXPECT_FALSE(blob.setByteAt(-1, 1));
    EXPECT_EQ(blob.byteAt(3), uint8_t{255});
    EXPECT_FALSE(blob.byteAt(4).has_value());
    EXPECT_FALSE(blob.byteAt(-1).has_value());
}

// One step of SeeksFromEachOrigin: the offset and origin letter passed to seek, the status it must
// return, and the cursor expected after it.
struct SeekStep {
    int64_t offset;
    int32_t origin;
    BlobStatus status;
    size_t tell;
};

TEST(BlobBuffer, SeeksFromEachOrigin) {
    BlobBuffer blob = blobOf(10);
    // Steps run in order on one 10-byte blob, so each cursor builds on the last: 3 from 'b', then
    // +2 from 'c' gives 5, -1 from 'e' gives 9, and 0 from 'e' gives 10, the end itself. Every
    // refused seek, including 'c' +1 past the end, an unknown origin and the INT64 extremes,
    // leaves the cursor at 10.
    const SeekStep steps[] = {
        {3, 'b', BlobStatus::kOk, 3},
        {2, 'c', BlobStatus::kOk, 5},
        {-1, 'e', BlobStatus::kOk, 9},
        {0, 'e', BlobStatus::kOk, 10},
        {20, 'b', BlobStatus::kSeekOutOfRange, 10},
        {-5, 'b', BlobStatus::kSeekOutOfRange, 10},
        {-11, 'e', BlobStatus::kSeekOutOfRange, 10},
        {1, 'c', BlobStatus::kSeekOutOfRange, 10},
        {0, 'q', BlobStatus::kInvalidOrigin, 10},
        {INT64_MIN, 'c', BlobStatus::kSeekOutOfRange, 10},
        {INT64_MAX, 'e', BlobStatus::kSeekOutOfRange, 10},
    };
    for (const SeekStep& step : steps) {
        EXPECT_EQ(blob.seek(step.offset, step.origin), step.status) << step.offset << " " << char(step.origin);
        EXPECT_EQ(blob.tell(), step.tell) << step.offset << " " << char(step.origin);
    }
    EXPECT_TRUE(blob.eos());
    EXPECT_EQ(blobErrorText(BlobStatus::kInvalidOrigin), "invalid origin");
}

TEST(BlobBuffer, WritingPastTheEndGrowsInsideOverwrites) {
    // Size 2 with the cursor at the end: the 4-byte 'i' grows the blob to 6 with 01 00 00 00 at
    // bytes 2 to 5; the 'w' at offset 1 then overwrites bytes 1 and 2 without growing it,
    // replacing that 01 with 0x77.
    BlobBuffer blob = blobOf(2);
    blob.seek(0, 'e');
    writeLetter(blob, 'i', 1);
    EXPECT_EQ(blob.size(), 6u);
    EXPECT_EQ(blob.tell(), 6u);
    blob.seek(1, 'b');
    writeLetter(blob, 'w', 0x7777);
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{0, 0x77, 0x77, 0, 0, 0}));
}

TEST(BlobBuffer, ResizeOnlyShrinks) {
    BlobBuffer blob = blobOf(2);
    blob.setByteAt(0, 1);
    blob.setByteAt(1, 2);
    // Asking for a larger size returns kOk but leaves the two bytes as they are; only a smaller
    // size cuts.
    EXPECT_EQ(blob.resize(5), BlobStatus::kOk);
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(blob.resize(1), BlobStatus::kOk);
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{1}));
    blob.seek(0, 'e');
    EXPECT_EQ(blob.tell(), 1u);

    BlobBuffer cut = blobOf(4);
    cut.seek(4, 'b');
    // Shrinking below the cursor pulls it back to the new end, from 4 to 2; a negative size is
    // refused and keeps the size.
    cut.resize(2);
    EXPECT_EQ(cut.tell(), 2u);
    EXPECT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut.resize(-1), BlobStatus::kNegativeResize);
    EXPECT_EQ(cut.size(), 2u);
}

TEST(BlobBuffer, ReadsRunsOfBytes) {
    BlobBuffer blob = blobOf(0);
    blob.writeBytes("Hello");
    blob.seek(1, 'b');
    std::string_view bytes;
    // readBytes gives a view of up to the asked count from the cursor and advances past it: from
    // 1, a count of 3 gives "ell" and cursor 4.
    ASSERT_EQ(blob.readBytes(3, bytes), BlobStatus::kOk);
    EXPECT_EQ(bytes, "ell");
    EXPECT_EQ(blob.tell(), 4u);
    // A count past the end yields what is left ("o") with kOk; only when nothing is left, or when
    // the count is zero or negative, does kNoDataLeft come back, and then the cursor stays where
    // it was.
    ASSERT_EQ(blob.readBytes(10, bytes), BlobStatus::kOk);
    EXPECT_EQ(bytes, "o");
    EXPECT_EQ(blob.readBytes(1, bytes), BlobStatus::kNoDataLeft);
    blob.seek(0, 'b');
    EXPECT_EQ(blob.readBytes(0, bytes), BlobStatus::kNoDataLeft);
    EXPECT_EQ(blob.readBytes(-3, bytes), BlobStatus::kNoDataLeft);
    EXPECT_EQ(blob.tell(), 0u);
    EXPECT_EQ(blobErrorText(BlobStatus::kNoDataLeft), "no data left to read");
}

TEST(BlobBuffer, WritesItsOwnBytes) {
    BlobBuffer blob = blobOf(0);
    blob.writeBytes("abcd");
    blob.seek(0, 'b');
    std::string_view own;
    ASSERT_EQ(blob.readBytes(4, own), BlobStatus::kOk);
    // The source view points into the blob's own bytes while each write grows the blob by 4, so
    // all 4 + 6 × 4 = 28 bytes must still repeat "abcd".
    for (int i = 0; i < 6; ++i) blob.writeBytes(std::string_view(reinterpret_cast<const char*>(blob.data()), 4));
    EXPECT_EQ(blob.size(), 28u);
    const std::vector<uint8_t> bytes = contents(blob);
    for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], "abcd"[i % 4]) << i;
    blob.seek(1, 'b');
    // Overlapping copy: the first 8 bytes written at offset 1 come out as if all were read before
    // any was overwritten, so byte 1 gets 'a' and byte 8 gets source byte 7, 'd'.
    blob.writeBytes(std::string_view(reinterpret_cast<const char*>(blob.data()), 8));
    EXPECT_EQ(contents(blob)[8], 'd');
    EXPECT_EQ(contents(blob)[1], 'a');
}

TEST(BlobBuffer, SwapsWholeUnitsOnly) {
    BlobBuffer blob = blobOf(0);
    blob.writeBytes("\x01\x02\x03\x04\x05\x06\x07\x08");
    // swap2 reverses each byte pair and swap4 reverses each group of four; the second swap2 undoes
    // the first before swap4 runs.
    blob.swap2();
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{2, 1, 4, 3, 6, 5, 8, 7}));
    blob.swap2();
    blob.swap4();
    EXPECT_EQ(contents(blob), (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));

    BlobBuffer odd = blobOf(0);
    odd.writeBytes("\x10\x20\x30\x40\x50\x60\x70");
    // Only whole units are swapped: of 7 bytes, swap4 reverses the first 4 and leaves 50 60 70;
    // the following swap2 swaps pairs 0-1, 2-3 and 4-5 and leaves byte 6 alone.
    odd.swap4();
    EXPECT_EQ(contents(odd), (std::vector<uint8_t>{0x40, 0x30, 0x20, 0x10, 0x50, 0x60, 0x70}));
    odd.swap2();
    EXPECT_EQ(contents(odd), (std::vector<uint8_t>{0x30, 0x40, 0x10, 0x20, 0x60, 0x50, 0x70}));
}

}  // namespace
}  // namespace squirrel::stdlib
