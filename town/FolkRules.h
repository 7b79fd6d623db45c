#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Halvek {

namespace Logic {
class BaseItemLogic;
class CharacterLogic;
class PlayerLogic;
} // namespace Logic

// The rules of the folk house and the trade stop that hold without their widgets: who may beg and with
// what chance, what a beg brings home, which items help begging, and the trade of a prayer item for food.
class FolkRules {
public:
    static constexpr const char* kRateText = "<color=#865243>成功率</color> {0}%";
    static constexpr const char* kChooseTip = "请选择一位角色";
    static constexpr const char* kFailTip = "没有人愿意分给{0}食物";
    static constexpr const char* kPartnerFoodTip = "{0}化到了一份<{1}>";
    static constexpr const char* kPlayerFoodTip = "我化到了一份<{0}>";
    static constexpr const char* kEffectText = "有{0}概率可以化缘成功";
    static constexpr const char* kNoPrayTip = "没有可以用来交换的朴青";
    static constexpr const char* kTradeTip = "消耗1个朴青，交换到1个{0}";
    static constexpr const char* kLeaveTip = "离开了";
    // The prayer item the trade stop takes.
    static constexpr int kTradePrayId = 4;

    // The candidates in list order: the player, then each partner of the player.
    static std::vector<Logic::CharacterLogic*> Candidates(Logic::PlayerLogic& player);
    // 1 for the player, the partner's begging rate for a partner, 0 for none.
    static float BegRate(const Logic::CharacterLogic* candidate);
    // The rate as a whole percentage.
    static int RatePercent(const Logic::CharacterLogic* candidate);
    static std::string RateText(const Logic::CharacterLogic* candidate);
    // `draw` is the beg's uniform draw in [0, 1].
    static bool BegSucceeds(float rate, float draw) { return draw <= rate; }
    // Equipment whose record is of the Help kind for begging.
    static bool IsBegHelp(const Logic::BaseItemLogic& item);
    static std::vector<std::shared_ptr<Logic::BaseItemLogic>> BegHelpItems(const Logic::PlayerLogic& player);

    // One beg of `candidate` (the player or one of its partners): draws, grants what it brings home with
    // its tip, or tips the failure. Returns whether it succeeded.
    static bool Beg(Logic::PlayerLogic& player, const Logic::CharacterLogic& candidate);
    // What a successful beg of that candidate brings home.
    static void GrantBeg(Logic::PlayerLogic& player, const Logic::CharacterLogic& candidate);

    // One prayer item of id 4 for a food of a random record; false when nothing was traded.
    static bool Trade(Logic::PlayerLogic& player);
};

} // namespace Halvek
