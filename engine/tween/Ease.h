#pragma once

#include <string_view>

namespace Engine {

// An ease maps a step's progress t in [0, 1] to the eased progress. Every ease is pure and gives
// exactly 0 at t = 0 and exactly 1 at t = 1 (back and elastic overshoot in between).
using EaseFunction = float (*)(float t);

namespace Ease {

float Linear(float t);

float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);

float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);

float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);

float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);

float InSine(float t);
float OutSine(float t);
float InOutSine(float t);

float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);

float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);

// Overshoot 1.70158, the customary amount.
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);

float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);

float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);

// The ease of a name as content writes it ("Linear", "OutBack", "InOutQuad", ...); null when unknown.
EaseFunction FromName(std::string_view name);

} // namespace Ease

} // namespace Engine
