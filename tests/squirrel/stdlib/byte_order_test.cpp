// The global byte-order and bit-cast helpers against the reference's results (blob_convert).

#include "squirrel/stdlib/byte_order.h"

#include <gtest/gtest.h>

namespace squirrel::stdlib {
namespace {

// The low 16 bits are read as a signed short, shifted up 8 and ORed with their own high byte, so
// that byte also stays above the swapped pair, sign-extended: 0x1234 gives 0x123412 and 0x8000
// gives 0xFF800080.
TEST(ByteOrder, Swap2KeepsTheSignExtendedHighPart) {
    const struct {
        int32_t value;
        int32_t expected;
    } cases[] = {{0x1234, 0x123412},     {0xAB, 0xAB00}, {-1, -1},
                 {0x12345678, 0x567856}, {0, 0},         {0x8000, static_cast<int32_t>(0xFF800080u)}};
    for (const auto& c : cases) EXPECT_EQ(swap2(c.value), c.expected) << std::hex << c.value;
}

TEST(ByteOrder, Swap4ReversesFourBytes) {
    EXPECT_EQ(swap4(0x12345678), 0x78563412);
    EXPECT_EQ(swap4(1), 16777216);
    EXPECT_EQ(swap4(swap4(static_cast<int32_t>(0xCAFEBABEu))), static_cast<int32_t>(0xCAFEBABEu));
}

TEST(ByteOrder, FloatsKeepTheirBits) {
    EXPECT_EQ(castf2i(1.0f), 0x3f800000);
    EXPECT_EQ(castf2i(-2.0f), static_cast<int32_t>(0xc0000000u));
    EXPECT_EQ(castf2i(0.5f), 1056964608);
    EXPECT_EQ(casti2f(0x3f800000), 1.0f);
    EXPECT_EQ(casti2f(0x40490fdb), 3.14159274f);
    EXPECT_EQ(casti2f(0), 0.0f);
    EXPECT_EQ(casti2f(castf2i(3.25f)), 3.25f);
    // swapfloat reverses the bytes of 1.0f's bits 0x3f800000, giving 0x0000803f, which is 32831.
    EXPECT_EQ(castf2i(swapfloat(1.0f)), 32831);
    EXPECT_EQ(swapfloat(swapfloat(1.75f)), 1.75f);
}

}  // namespace
}  // namespace squirrel::stdlib
