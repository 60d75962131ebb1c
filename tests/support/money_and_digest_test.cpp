// Paise from rupee columns, checked arithmetic, SHA-256 and base64.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/digest.h"
#include "support/money.h"

namespace tavoline {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Rupees are multiplied by 100 and rounded half away from zero: 12.345 gives 1235 and -0.015 gives
// -2. NaN gives 0, and results beyond int64 saturate at kMax or kMin.
TEST(PaiseFromRupees, RoundsHalvesAwayFromZeroAndSaturates) {
    const std::pair<double, std::int64_t> cases[] = {
        {1.005, 100},  // 1.005 x 100 is a little below 100.5 in binary
        {12.345, 1235},
        {-0.015, -2},
        {250.5, 25050},
        {0.0, 0},
        {-0.0, 0},
        {std::nan(""), 0},
        {9.3e16, kMax},  // x 100 is beyond 2^63
        {92233720368547758.08, kMax},
        {-92233720368547758.08, kMin},  // exactly -2^63 paise
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
    };
    for (const auto& [rupees, paise] : cases) {
        EXPECT_EQ(paise_from_rupees(rupees), paise) << rupees;
    }
}

TEST(CheckedArithmetic, RefusesOverflowInsteadOfWrapping) {
    // 0 - kMin would be 2^63, and (kMax / 2 + 1) * 2 is also 2^63; each is one past kMax, so both
    // give std::nullopt.
    EXPECT_EQ(checked_add(kMax - 1, 1), kMax);
    EXPECT_EQ(checked_add(kMax, 1), std::nullopt);
    EXPECT_EQ(checked_sub(kMin + 1, 1), kMin);
    EXPECT_EQ(checked_sub(0, kMin), std::nullopt);
    EXPECT_EQ(checked_mul(-3, 4), -12);
    EXPECT_EQ(checked_mul(kMax / 2 + 1, 2), std::nullopt);
}

TEST(Digests, Sha256AndBase64) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Padding follows the input length modulo 3: one byte gives two characters plus "==", two
    // bytes give three plus "=", and three bytes give four with no padding.
    EXPECT_EQ(base64_encode(""), "");
    EXPECT_EQ(base64_encode("f"), "Zg==");
    EXPECT_EQ(base64_encode("fo"), "Zm8=");
    EXPECT_EQ(base64_encode("foo"), "Zm9v");
    EXPECT_EQ(base64_encode(std::string("\0\xff\xfe\x10", 4)), "AP/+EA==");
    // Sixteen bytes, as a salt is made, give 24 characters.
    EXPECT_EQ(base64_encode(std::string(16, '\x01')).size(), 24u);
}

}  // namespace
}  // namespace tavoline
