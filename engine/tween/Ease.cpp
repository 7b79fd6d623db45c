/*
 * Maps progress t to eased progress through a family of curves, and finds a curve by its name. The
 * curves go through Pinned(), so their formulas see only values strictly between 0 and 1. The In,
 * Out and InOut forms of a family are related by mirroring: Out is In turned around, and InOut
 * joins a half-size copy of each at 0.5. Back and Elastic curves leave the 0 to 1 range on the
 * way, so users of the result must allow for that.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <utility>

namespace Engine::Ease {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Pins the ends so every curve starts and stops exactly, whatever its formula rounds to.
template <class F>
float Pinned(float t, F curve)
{
    // Written as a negated comparison so that NaN also gives 0.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    return curve(t);
}

float Pow(float x, int n)
{
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

float InPow(float t, int n)
{
    return Pinned(t, [n](float x) { return Pow(x, n); });
}
float OutPow(float t, int n)
{
    // The power curve turned around: with n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return Pinned(t, [n](float x) { return 1.f - Pow(1.f - x, n); });
}
float InOutPow(float t, int n)
{
    // The factor 2^(n-1) makes both halves meet at 0.5. With n = 3, x = 0.25 gives 4 * 0.015625 =
    // 0.0625 and x = 0.75 gives 1 - 0.125 / 2 = 0.9375.
    return Pinned(t, [n](float x) { return x < 0.5f ? Pow(2.f, n - 1) * Pow(x, n) : 1.f - Pow(-2.f * x + 2.f, n) / 2.f; });
}

float Bounce(float x)
{
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (x < 1.f / d1) return n1 * x * x;
    if (x < 2.f / d1) {
        x -= 1.5f / d1;
        return n1 * x * x + 0.75f;
    }
    if (x < 2.5f / d1) {
        x -= 2.25f / d1;
        return n1 * x * x + 0.9375f;
    }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}

} // namespace

float Linear(float t)
{
    return Pinned(t, [](float x) { return x; });
}

float InQuad(float t)
{
    return InPow(t, 2);
}
float OutQuad(float t)
{
    return OutPow(t, 2);
}
float InOutQuad(float t)
{
    return InOutPow(t, 2);
}
float InCubic(float t)
{
    return InPow(t, 3);
}
float OutCubic(float t)
{
    return OutPow(t, 3);
}
float InOutCubic(float t)
{
    return InOutPow(t, 3);
}
float InQuart(float t)
{
    return InPow(t, 4);
}
float OutQuart(float t)
{
    return OutPow(t, 4);
}
float InOutQuart(float t)
{
    return InOutPow(t, 4);
}
float InQuint(float t)
{
    return InPow(t, 5);
}
float OutQuint(float t)
{
    return OutPow(t, 5);
}
float InOutQuint(float t)
{
    return InOutPow(t, 5);
}

float InSine(float t)
{
    return Pinned(t, [](float x) { return 1.f - std::cos(x * kPi / 2.f); });
}
float OutSine(float t)
{
    return Pinned(t, [](float x) { return std::sin(x * kPi / 2.f); });
}
float InOutSine(float t)
{
    return Pinned(t, [](float x) { return -(std::cos(kPi * x) - 1.f) / 2.f; });
}

float InExpo(float t)
{
    // The formula gives 2^-10, about 0.001, at 0 rather than 0, so the pinned start matters here.
    // At x = 0.5 it gives 2^-5 = 0.03125.
    return Pinned(t, [](float x) { return std::exp2(10.f * x - 10.f); });
}
float OutExpo(float t)
{
    return Pinned(t, [](float x) { return 1.f - std::exp2(-10.f * x); });
}
float InOutExpo(float t)
{
    return Pinned(
        t, [](float x) { return x < 0.5f ? std::exp2(20.f * x - 10.f) / 2.f : (2.f - std::exp2(-20.f * x + 10.f)) / 2.f; });
}

float InCirc(float t)
{
    // A quarter circle: x = 0.6 gives 1 - sqrt(0.64) = 0.2. The pinned range keeps the root's
    // argument from going negative.
    return Pinned(t, [](float x) { return 1.f - std::sqrt(1.f - x * x); });
}
float OutCirc(float t)
{
    return Pinned(t, [](float x) { return std::sqrt(1.f - (x - 1.f) * (x - 1.f)); });
}
float InOutCirc(float t)
{
    return Pinned(t, [](float x) {
        return x < 0.5f ? (1.f - std::sqrt(1.f - 4.f * x * x)) / 2.f
                        : (std::sqrt(1.f - (-2.f * x + 2.f) * (-2.f * x + 2.f)) + 1.f) / 2.f;
    });
}

float InBack(float t)
{
    // Dips below 0 until x passes kBack / (kBack + 1), about 0.63; at x = 0.5 the result is about
    // -0.088.
    return Pinned(t, [](float x) { return (kBack + 1.f) * x * x * x - kBack * x * x; });
}
float OutBack(float t)
{
    return Pinned(t, [](float x) {
        const float u = x - 1.f;
        return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    });
}
float InOutBack(float t)
{
    constexpr float c2 = kBack * 1.525f;
    return Pinned(t, [](float x) {
        // At x = 0.5 the c2 terms cancel and leave 0.5, where the second half takes over, so c2
        // can change without opening a gap.
        if (x < 0.5f) return (4.f * x * x * ((c2 + 1.f) * 2.f * x - c2)) / 2.f;
        const float u = 2.f * x - 2.f;
        return (u * u * ((c2 + 1.f) * u + c2) + 2.f) / 2.f;
    });
}

float InElastic(float t)
{
    constexpr float c4 = 2.f * kPi / 3.f;
    // The sine repeats every 0.3 of x while the power of two makes the swings grow. At x = 1 its
    // angle is -pi/2, so the formula itself arrives at 1.
    return Pinned(t, [](float x) { return -std::exp2(10.f * x - 10.f) * std::sin((10.f * x - 10.75f) * c4); });
}
float OutElastic(float t)
{
    constexpr float c4 = 2.f * kPi / 3.f;
    return Pinned(t, [](float x) { return std::exp2(-10.f * x) * std::sin((10.f * x - 0.75f) * c4) + 1.f; });
}
float InOutElastic(float t)
{
    constexpr float c5 = 2.f * kPi / 4.5f;
    return Pinned(t, [](float x) {
        // Both halves share this sine. At x = 0.5 its angle is -pi/2 and s is -1, so either branch
        // comes to 0.5.
        const float s = std::sin((20.f * x - 11.125f) * c5);
        return x < 0.5f ? -(std::exp2(20.f * x - 10.f) * s) / 2.f : (std::exp2(-20.f * x + 10.f) * s) / 2.f + 1.f;
    });
}

float InBounce(float t)
{
    return Pinned(t, [](float x) { return 1.f - Bounce(1.f - x); });
}
float OutBounce(float t)
{
    return Pinned(t, [](float x) { return Bounce(x); });
}
float InOutBounce(float t)
{
    // Each half runs through Bounce() at double speed and half height; x = 0.5 gives (1 +
    // Bounce(0)) / 2 = 0.5.
    return Pinned(t,
                  [](float x) { return x < 0.5f ? (1.f - Bounce(1.f - 2.f * x)) / 2.f : (1.f + Bounce(2.f * x - 1.f)) / 2.f; });
}

// Names must match exactly, including case. An unknown name gives nullptr, so check the result
// before calling it.
EaseFunction FromName(std::string_view name)
{
    // A curve added to this file can be found by name only once it has an entry here.
    static constexpr std::pair<std::string_view, EaseFunction> kNames[] = {
        {"Linear", Linear},         {"InQuad", InQuad},         {"OutQuad", OutQuad},         {"InOutQuad", InOutQuad},
        {"InCubic", InCubic},       {"OutCubic", OutCubic},     {"InOutCubic", InOutCubic},   {"InQuart", InQuart},
        {"OutQuart", OutQuart},     {"InOutQuart", InOutQuart}, {"InQuint", InQuint},         {"OutQuint", OutQuint},
        {"InOutQuint", InOutQuint}, {"InSine", InSine},         {"OutSine", OutSine},         {"InOutSine", InOutSine},
        {"InExpo", InExpo},         {"OutExpo", OutExpo},       {"InOutExpo", InOutExpo},     {"InCirc", InCirc},
        {"OutCirc", OutCirc},       {"InOutCirc", InOutCirc},   {"InBack", InBack},           {"OutBack", OutBack},
        {"InOutBack", InOutBack},   {"InElastic", InElastic},   {"OutElastic", OutElastic},   {"InOutElastic", InOutElastic},
        {"InBounce", InBounce},     {"OutBounce", OutBounce},   {"InOutBounce", InOutBounce},
    };
    for (const auto& [n, f] : kNames) {
        if (n == name) return f;
    }
    return nullptr;
}

} // namespace Engine::Ease
