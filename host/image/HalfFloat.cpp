#include "image/HalfFloat.h"

#include <cmath>
#include <cstring>

namespace ofxhost {

namespace {

constexpr std::uint32_t kFloatInfinity = 0x7f800000u;
// 65520: from here on a float rounds to the half infinity.
constexpr std::uint32_t kHalfOverflow = 0x477ff000u;
// 2^-14, the smallest normal half.
constexpr std::uint32_t kSmallestNormalHalf = 0x38800000u;
// 2^-25: below it a float rounds to zero.
constexpr std::uint32_t kHalfUnderflow = 0x33000000u;
constexpr std::uint16_t kHalfInfinity = 0x7c00u;

// `value` shifted right by `shift` bits, rounded to nearest, ties to even.
std::uint32_t shiftRounded(std::uint32_t value, unsigned shift) {
    const std::uint32_t kept = value >> shift;
    const std::uint32_t rest = value & ((1u << shift) - 1u);
    const std::uint32_t halfway = 1u << (shift - 1u);
    return rest > halfway || (rest == halfway && (kept & 1u) != 0) ? kept + 1u : kept;
}

}  // namespace

std::uint16_t floatToHalf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude >= kFloatInfinity) {
        const bool nan = magnitude > kFloatInfinity;
        return static_cast<std::uint16_t>(sign | kHalfInfinity | (nan ? 0x200u : 0u));
    }
    if (magnitude >= kHalfOverflow) {
        return static_cast<std::uint16_t>(sign | kHalfInfinity);
    }
    if (magnitude < kHalfUnderflow) {
        return sign;
    }
    if (magnitude < kSmallestNormalHalf) {
        // A subnormal half counts units of 2^-24.
        const std::uint32_t exponent = magnitude >> 23;
        const std::uint32_t mantissa = (magnitude & 0x7fffffu) | 0x800000u;
        return static_cast<std::uint16_t>(sign | shiftRounded(mantissa, 126u - exponent));
    }
    // Rebias the exponent from 127 to 15; a rounding carry may step it up.
    const std::uint32_t rebased = magnitude - ((127u - 15u) << 23);
    return static_cast<std::uint16_t>(sign | shiftRounded(rebased, 13u));
}

float halfToFloat(std::uint16_t half) {
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    const std::uint32_t mantissa = half & 0x3ffu;
    if (exponent == 0) {
        const float magnitude = std::ldexp(static_cast<float>(mantissa), -24);
        return sign != 0 ? -magnitude : magnitude;
    }
    const std::uint32_t bits = exponent == 0x1fu
                                   ? sign | kFloatInfinity | (mantissa << 13)
                                   : sign | ((exponent + 127u - 15u) << 23) | (mantissa << 13);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace ofxhost
