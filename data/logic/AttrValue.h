#pragma once

namespace Halvek::Other {

// A special effect amount: a fixed part scaled by a percentage.
struct AttrValue {
    float fixedValue = 0;
    float perValue = 0;

    float FixedValue() const { return fixedValue; }
    float PerValue() const { return perValue; }
};

} // namespace Halvek::Other
