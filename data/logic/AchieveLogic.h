#pragma once

namespace Halvek::Config {
struct AchieveItemData;
}

namespace Halvek::Logic {

// The saved state of one achievement: reached, and rewarded. Neither flag is ever cleared.
class AchieveLogic {
public:
    void Init(const Config::AchieveItemData& data);
    // Tests the record's rule against the meta state; marks the achievement reached and grants a
    // wheel-slot reward at once.
    void CheckCondition();
    void AddAchieveCount() { CheckCondition(); }
    // Grants every reward of the record once; a second call does nothing.
    void GetReward();

    int ID() const { return id; }
    bool HasReached() const { return hasReached; }
    bool HasGetReward() const { return hasGetReward; }

    int id = 0;
    bool hasReached = false;
    bool hasGetReward = false;
};

} // namespace Halvek::Logic
