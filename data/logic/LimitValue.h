#pragma once

#include <functional>

namespace Halvek::Other {

// An integer with an upper limit; setting it notifies the attached callback (not saved).
class LimitValue {
public:
    LimitValue() : LimitValue(0, 0) {}
    LimitValue(int v, int lim)
    {
        SetValue(v);
        _limit = lim;
    }

    int Value() const { return _value; }
    void SetValue(int v)
    {
        _value = v;
        if (OnValue) {
            OnValue(v);
        }
    }
    int Limit() const { return _limit; }
    void SetLimit(int lim) { _limit = lim; }
    bool JudgeUnderLimit() const { return _value < _limit; }
    void ResetValueToLimit() { SetValue(_limit); }

    int _value = 0;
    int _limit = 0;
    std::function<void(int)> OnValue;
};

} // namespace Halvek::Other
