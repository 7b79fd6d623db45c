#pragma once

#include "data/config/ConfigEnums.h"
#include "data/config/MetaRecords.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace Halvek::Logic {
class PlayerLogic;
}

namespace Halvek::Mgr {

// Argument bag of the loading panel: what it runs once it has faded in and once it has faded out.
// Info and Duration travel with it for the opener's sake; the panel itself reads neither. Each setter
// returns the same bag, so an opener writes it in one expression.
struct LoadingPara {
    float Duration = 0.2f;
    std::string Info;
    std::function<void()> OnOpen;
    std::function<void()> CallBack;

    LoadingPara& SetDuration(float value)
    {
        Duration = value;
        return *this;
    }
    LoadingPara& SetInfo(std::string value)
    {
        Info = std::move(value);
        return *this;
    }
    LoadingPara& SetOnOpen(std::function<void()> ac)
    {
        OnOpen = std::move(ac);
        return *this;
    }
    LoadingPara& SetCallBack(std::function<void()> ac)
    {
        CallBack = std::move(ac);
        return *this;
    }
};

// What the player is doing. The fight panel sets Fight while it is open.
enum class PlayerState { Normal = 0, Fight = 1, RollStone = 2 };
enum class TimeState { Normal = 0, Pause = 1 };

// The game manager: holder of the current life and of the player and time states, the routing into a
// life after the hub and the reaction to focus changes. The current life itself is kept by
// Logic::LogicContext, so that the run state and the configuration rules see the same player. It saves
// and loads through ProfileMgr, opens panels through the UI channel and asks the device through
// PlatformServices (the network clock, preferences, quitting) and the dice challenge through
// Logic::CombatScreens.
//
// Its static members are the game's shared helpers: random picks, shuffles, list tests, enum helpers,
// a deep copy, comparisons, Chinese display names, colour and alpha setters and a turn towards a point.
// Each random helper draws from one fixed source (see RandomSource.h).
class GameMgr {
public:
    static GameMgr& Instance();

    PlayerState GetPlayerState() const { return playerState; }
    void ChangePlayerState(PlayerState state) { playerState = state; }
    TimeState GetTimeState() const { return timeState; }
    void ChangeTimeState(TimeState state) { timeState = state; }
    bool CheckeVersionOver() const { return checkeVersionOver; }
    void SetCheckeVersionOver(bool value) { checkeVersionOver = value; }

    Logic::PlayerLogic* Player() const;
    std::shared_ptr<Logic::PlayerLogic> PlayerPtr() const;
    void SetPlayer(std::shared_ptr<Logic::PlayerLogic> player);

    // Makes the saved player the current life, or a fresh one when there is none or it is dead.
    void InitSave();
    // Enters a life from the hub: the talent panel for a new life, else the main panel, behind the
    // loading panel when an event is in progress (the main panel then replays it).
    void Init(bool isNewGame);
    // The engine's focus callback: on gaining focus saves, retries the network clock once and enforces
    // the minors' play window; on losing focus hands the dice challenge its background action.
    Engine::Task<> OnApplicationFocus(bool focus);

    // A uniformly random element (shared source); the type's default for a missing or empty list.
    template <class T>
    static T GetRandData(const std::vector<T>* lst)
    {
        if (lst == nullptr || lst->empty()) {
            return T{};
        }
        const int index = GameRandom::Shared().Range(0, static_cast<int>(lst->size()));
        return (*lst)[static_cast<std::size_t>(index)];
    }
    template <class T>
    static T GetRandData(const std::vector<T>& lst)
    {
        return GetRandData(&lst);
    }

    // Up to count elements in draw order (engine source); distinct positions unless isRep.
    template <class T>
    static std::vector<T> GetRandDatasList(int count, const std::vector<T>* tList, bool isRep)
    {
        std::vector<T> result;
        if (tList == nullptr || tList->empty()) {
            return result;
        }
        std::vector<int> pool(tList->size());
        for (std::size_t i = 0; i < pool.size(); ++i) {
            pool[i] = static_cast<int>(i);
        }
        count = std::min(count, static_cast<int>(tList->size()));
        for (int drawn = 0; drawn < count; ++drawn) {
            const int a = GameRandom::Engine().Range(0, static_cast<int>(pool.size()));
            const int position = pool[static_cast<std::size_t>(a)];
            result.push_back((*tList)[static_cast<std::size_t>(position)]);
            if (!isRep) {
                pool.erase(pool.begin() + a);
            }
        }
        return result;
    }
    template <class T>
    static std::vector<T> GetRandDatasList(int count, const std::vector<T>& tList, bool isRep)
    {
        return GetRandDatasList(count, &tList, isRep);
    }

    // Index drawn by weight (engine source). A weight of 0 is never chosen while another weight is
    // positive; 0 for a missing or empty list or when every weight is 0.
    static int RandValueBaseWeightHelp(const std::vector<float>* weight);
    static int RandValueBaseWeightHelp(const std::vector<float>& weight) { return RandValueBaseWeightHelp(&weight); }

    // The quality drawn by the entries' weights; callers pass a non-empty list.
    static Config::ItemQuality GetRandTalentQua(const std::vector<Config::QualityWeight>& qw);

    // Shuffles in place (Fisher-Yates on the shared source) and returns the same list.
    template <class T>
    static std::vector<T>& OutOfOrder(std::vector<T>& lst)
    {
        for (std::size_t i = lst.size(); i > 1; --i) {
            const int j = GameRandom::Shared().Range(0, static_cast<int>(i));
            if (static_cast<std::size_t>(j) != i - 1) {
                std::swap(lst[i - 1], lst[static_cast<std::size_t>(j)]);
            }
        }
        return lst;
    }

    // Every value of E in ascending order, except a member named "None".
    template <Config::ConfigEnum E>
    static std::vector<E> GetFullEnum()
    {
        std::vector<E> values;
        const auto& names = Config::EnumNames<E>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] != "None") {
                values.push_back(static_cast<E>(i));
            }
        }
        return values;
    }

    template <Config::ConfigEnum E>
    static E GetRandEnum()
    {
        return GetRandData(GetFullEnum<E>());
    }

    // Exact-case member name; an unknown name is a programming error and throws.
    template <Config::ConfigEnum E>
    static E ToEnum(std::string_view str)
    {
        E value{};
        if (!Config::TryParseEnum(str, value)) {
            throw std::invalid_argument("no " + std::string(Config::EnumTraits<E>::typeName) + " named " + std::string(str));
        }
        return value;
    }

    template <class T>
    static bool JudgeListHasIntersection(const std::vector<T>* first, const std::vector<T>* second)
    {
        if (first == nullptr || second == nullptr) {
            return false;
        }
        for (const auto& element : *first) {
            if (std::find(second->begin(), second->end(), element) != second->end()) {
                return true;
            }
        }
        return false;
    }

    // Whether every element of less is in more, counted as distinct common elements (a less with a
    // repeated element never passes).
    template <class T>
    static bool JudgeListIntersect(const std::vector<T>* more, const std::vector<T>* less)
    {
        if (less == nullptr) {
            return true;
        }
        if (more == nullptr) {
            return false;
        }
        std::vector<T> common;
        for (const auto& element : *more) {
            if (std::find(less->begin(), less->end(), element) != less->end() &&
                std::find(common.begin(), common.end(), element) == common.end()) {
                common.push_back(element);
            }
        }
        return common.size() == less->size();
    }

    template <class T>
    static void ClearList(std::vector<T>* lst)
    {
        if (lst != nullptr) {
            lst->clear();
        }
    }

    // Destroys every object from the last to the first, then empties the list; a missing or empty list
    // is left as it is.
    static void ClearObjectList(std::vector<Engine::Ref<Engine::GameObject>>* lst);

    // A copy the caller may change without touching obj. Strings and values come back as they are. An
    // object behind a pointer is copied into a new object of its class, by that class's own copy (the
    // language has no reflection to walk public fields with), and null gives null; the caller then sets
    // what the copy must carry, as the fight's double does with its id, name and attributes. An object
    // whose run-time class is not T would lose its derived part, so it is refused (logged, null).
    template <class T>
    static T DeepCopy(const T& obj)
    {
        static_assert(std::is_copy_constructible_v<T>);
        return obj;
    }
    template <class T>
    static std::shared_ptr<T> DeepCopy(const std::shared_ptr<T>& obj)
    {
        return DeepCopy(obj.get());
    }
    template <class T>
    static std::shared_ptr<std::remove_const_t<T>> DeepCopy(T* obj)
    {
        using Plain = std::remove_const_t<T>;
        if (obj == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_polymorphic_v<Plain>) {
            if (typeid(*obj) != typeid(Plain)) {
                Engine::Log::Error("DeepCopy: an object of a derived class cannot be copied as its base; nothing copied");
                return nullptr;
            }
        }
        return std::make_shared<Plain>(*obj);
    }

    static bool JudgeValue(int baseValue, int compareValue, Config::CompareType type);
    // Equal means an absolute difference below 0.01.
    static bool JudgeValue(float baseValue, float compareValue, Config::CompareType type);

    // Index of the smallest value, the first on ties; callers pass a non-empty list.
    static int GetMinValueIndex(const std::vector<float>& values);

    // refDic becomes dic's pairs in ascending order of value; equal values keep dic's order.
    static void DictonarySort(const std::vector<std::pair<std::string, int>>& dic,
                              std::vector<std::pair<std::string, int>>& refDic);

    // Colour setters. Every picture and label this engine draws is a graphic: a UI image, a sprite in
    // the scene (drawn by an image as well) and a rich text label. The alpha setters keep red, green and
    // blue; a missing target changes nothing.
    static void SetImgAlpha(Engine::Image* img, float a);
    static void SetSpriteAlpha(Engine::Graphic* sr, float a);
    // Sets the colour an HTML colour string names ("#RRGGBB", "#RRGGBBAA", a colour name, as the
    // engine's parser reads them) and answers true. A string that is no colour is logged and leaves the
    // colour as it was; a missing target has nothing to colour. Both answer false.
    static bool SetColorByHtmlStr(Engine::Graphic* graphic, std::string_view htmlColor);

    // The sprite of a whole picture (the pictures of the content are named by their addresses); null
    // for an empty name. A picture missing from the content gives the labelled missing sprite.
    static std::shared_ptr<const Engine::Sprite> ToSprite(std::string_view texture);

    // Turns tr_self about the screen's normal so that its local axis directionAxis points at lookPos
    // (canvas coordinates): by the angle from the axis as it points now to the direction of lookPos. When
    // the two are parallel or opposite, or either has no length, there is no turning axis and nothing
    // turns.
    static void AxisLookAt(Engine::RectTransform* tr_self, Engine::Vector2 lookPos, Engine::Vector2 directionAxis);

    static std::string GetItemTypeName(Config::ItemType type);
    static std::string GetCharacterTypeName(Config::CharacterType type);
    static std::string GetEquipTypeName(Config::EquipType type);
    static std::string GetAchieveActionTypeName(Config::AchieveActionType type);

    std::string GetChineseNumName(int digit) const;
    std::string GetChineseUnitName(int index) const;

private:
    void OpenConfirm(UI::ConfirmPara para);

    PlayerState playerState = PlayerState::Normal;
    TimeState timeState = TimeState::Normal;
    bool checkeVersionOver = false;
};

} // namespace Halvek::Mgr
