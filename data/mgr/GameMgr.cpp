/*
 * Implements the non-template static helpers of the game manager and its two Chinese numeral
 * lookups. None of them reads or changes the manager's own state; they work on their arguments,
 * the engine's random source, the sprite library and the log. The quality pick rests on the
 * weighted index draw, and the image alpha setter on the general graphic one. Input out of range
 * or missing mostly gets a neutral answer instead of an error.
 */
#include "data/mgr/GameMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace Halvek::Mgr {

// Lays the weights end to end and returns the index whose stretch holds the draw. With weights 1,
// 0, 3 the sum is 4: a draw of 0.5 gives index 0, and a draw of 2 passes index 0 (running 1),
// skips index 1 and gives index 2 (running 4).
int GameMgr::RandValueBaseWeightHelp(const std::vector<float>* weight)
{
    if (weight == nullptr || weight->empty()) {
        return 0;
    }
    float sum = 0;
    for (float w : *weight) {
        sum += w;
    }
    const float r = GameRandom::Engine().Range(0.0f, sum);
    float running = 0;
    int lastPositive = -1;
    for (std::size_t i = 0; i < weight->size(); ++i) {
        const float w = (*weight)[i];
        if (w == 0) {
            continue;
        }
        running += w;
        if (w > 0) {
            lastPositive = static_cast<int>(i);
        }
        // Strictly less, so a stretch includes its start and excludes its end: with weights 1 and
        // 3, a draw of exactly 1 belongs to index 1.
        if (r < running) {
            return static_cast<int>(i);
        }
    }
    // The float draw can land on the full sum; answering 0 then could pick an entry of weight 0.
    return lastPositive >= 0 ? lastPositive : 0;
}

Config::ItemQuality GameMgr::GetRandTalentQua(const std::vector<Config::QualityWeight>& qw)
{
    // Without this the index 0 answered for an empty weight list would read past the end of qw.
    if (qw.empty()) {
        return Config::ItemQuality::White;
    }
    std::vector<float> weights;
    weights.reserve(qw.size());
    // One weight per entry in the same order, zeros included, so the drawn index is also the
    // entry's position in qw.
    for (const auto& entry : qw) {
        weights.push_back(entry.Weight);
    }
    return qw[static_cast<std::size_t>(RandValueBaseWeightHelp(weights))].Quality;
}

bool GameMgr::JudgeValue(int baseValue, int compareValue, Config::CompareType type)
{
    using Config::CompareType;
    switch (type) {
    case CompareType::Less: return baseValue < compareValue;
    case CompareType::More: return baseValue > compareValue;
    case CompareType::LessEqual: return baseValue <= compareValue;
    case CompareType::MoreEqual: return baseValue >= compareValue;
    // Equality is the default branch, so a type outside the four ordered ones is also compared for
    // equality.
    default: return baseValue == compareValue;
    }
}

bool GameMgr::JudgeValue(float baseValue, float compareValue, Config::CompareType type)
{
    using Config::CompareType;
    switch (type) {
    case CompareType::Less: return baseValue < compareValue;
    case CompareType::More: return baseValue > compareValue;
    case CompareType::LessEqual: return baseValue <= compareValue;
    case CompareType::MoreEqual: return baseValue >= compareValue;
    // Only equality has a tolerance; the ordered cases are exact. 1.005 against 1.0 therefore
    // passes both More and the equality test.
    default: return std::fabs(baseValue - compareValue) < 0.01f;
    }
}

int GameMgr::GetMinValueIndex(const std::vector<float>& values)
{
    int best = 0;
    for (std::size_t i = 1; i < values.size(); ++i) {
        // Strict comparison keeps the first of equal values: 3, 1, 1 gives index 1.
        if (values[i] < values[static_cast<std::size_t>(best)]) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

void GameMgr::DictonarySort(const std::vector<std::pair<std::string, int>>& dic, std::vector<std::pair<std::string, int>>& refDic)
{
    refDic = dic;
    std::stable_sort(refDic.begin(), refDic.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

void GameMgr::ClearObjectList(std::vector<Engine::Ref<Engine::GameObject>>* lst)
{
    if (lst == nullptr || lst->empty()) {
        return;
    }
    for (auto it = lst->rbegin(); it != lst->rend(); ++it) {
        // The list is emptied only after the loop, so each reference is still there to be resolved
        // when its object's turn comes.
        Engine::GameObject::Destroy(it->Get());
    }
    lst->clear();
}

void GameMgr::SetImgAlpha(Engine::Image* img, float a)
{
    // The call needs Image's full definition to convert the pointer to its Graphic base; the null
    // check happens there.
    SetSpriteAlpha(img, a);
}

void GameMgr::SetSpriteAlpha(Engine::Graphic* sr, float a)
{
    if (sr != nullptr) {
        sr->SetColor(sr->GetColor().WithAlpha(a));
    }
}

bool GameMgr::SetColorByHtmlStr(Engine::Graphic* graphic, std::string_view htmlColor)
{
    const std::optional<Engine::Color> color = Engine::ParseHtmlColor(htmlColor);
    // Parsed before the target is checked, so a bad string is logged even when there is no
    // graphic.
    if (!color) {
        Engine::Log::Error("Error html color string : " + std::string(htmlColor));
        return false;
    }
    if (graphic == nullptr) {
        return false;
    }
    graphic->SetColor(*color);
    return true;
}

std::shared_ptr<const Engine::Sprite> GameMgr::ToSprite(std::string_view texture)
{
    if (texture.empty()) {
        return nullptr;
    }
    return Engine::SpriteLibrary::Instance().Get(texture);
}

void GameMgr::AxisLookAt(Engine::RectTransform* tr_self, Engine::Vector2 lookPos, Engine::Vector2 directionAxis)
{
    if (tr_self == nullptr) {
        return;
    }
    constexpr float kDegreesPerRadian = 57.29577951308232f;
    // World rotation, because lookPos is compared with the axis as it points on the canvas,
    // parents' turns included.
    const float now = tr_self->WorldRotation() / kDegreesPerRadian;
    const Engine::Vector2 from{directionAxis.x * std::cos(now) - directionAxis.y * std::sin(now),
                               directionAxis.x * std::sin(now) + directionAxis.y * std::cos(now)};
    const Engine::Vector2 to = lookPos - tr_self->Position();
    const float cross = from.x * to.y - from.y * to.x;
    // A cross product this short normalises to no axis at all, and a turn about no axis is none.
    if (std::fabs(cross) <= 1e-5f) {
        return;
    }
    // Cross and dot carry the same length factor, so atan2 gives the signed angle without
    // normalising. An axis of (1, 0) at rotation 0 with the target 5 straight above gives cross 5,
    // dot 0 and a turn of +90 degrees.
    const float dot = from.x * to.x + from.y * to.y;
    const float turn = std::atan2(cross, dot) * kDegreesPerRadian;
    // The turn is a difference, so it is added to the local rotation instead of replacing it.
    tr_self->SetLocalRotation(tr_self->LocalRotation() + turn);
}

std::string GameMgr::GetItemTypeName(Config::ItemType type)
{
    // Indexed by the enum's numeric value: the order must follow ItemType, and the bound below
    // must change with the number of names.
    static const char* const names[] = {"掉落道具", "祈愿道具", "法宝", "炼化道具", "食物", "药品",
                                        "工坊道具", "蓝图",     "经卷", "法宝",     "法宝", "愿力道具"};
    const int index = static_cast<int>(type);
    if (index >= 0 && index < 12) {
        return names[index];
    }
    return "法宝";
}

std::string GameMgr::GetCharacterTypeName(Config::CharacterType type)
{
    switch (type) {
    case Config::CharacterType::Varnholt: return "神仙";
    case Config::CharacterType::Monster: return "妖怪";
    default: return "凡人";
    }
}

std::string GameMgr::GetEquipTypeName(Config::EquipType type)
{
    switch (type) {
    case Config::EquipType::Battle: return "战斗";
    case Config::EquipType::Event: return "事件";
    case Config::EquipType::Help: return "辅助";
    default: return "";
    }
}

std::string GameMgr::GetAchieveActionTypeName(Config::AchieveActionType type)
{
    // Positions match AchieveActionType's numeric values 0 to 18; a name inserted in the middle
    // shifts the text of those after it.
    static const char* const names[] = {"商店购买",
                                        "旅馆休息",
                                        "炼制物品",
                                        "捡拾物品",
                                        "玩小游戏",
                                        "击败敌人",
                                        "死亡",
                                        "获得轮回法宝",
                                        "玩家获得新角色",
                                        "完成旅行事件",
                                        "完成主干事件",
                                        "队伍组合",
                                        "获得徒弟",
                                        "里程数统计",
                                        "骰子判定成功",
                                        "骰子最终数值大于等于",
                                        "获得指定徒弟-孙悟空",
                                        "击败某个敌人",
                                        "通关次数"};
    const int index = static_cast<int>(type);
    if (index >= 0 && index <= 18) {
        return names[index];
    }
    return "";
}

std::string GameMgr::GetChineseNumName(int digit) const
{
    static const char* const names[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (digit >= 0 && digit <= 9) {
        return names[digit];
    }
    return "";
}

std::string GameMgr::GetChineseUnitName(int index) const
{
    // The index is the power of ten, so 3 gives the sign for thousand; 0, the ones place, has no
    // unit and gives an empty string.
    switch (index) {
    case 1: return "十";
    case 2: return "百";
    case 3: return "千";
    case 4: return "万";
    default: return "";
    }
}

} // namespace Halvek::Mgr
