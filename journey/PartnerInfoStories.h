#pragma once

#include "data/config/CharacterRecords.h"
#include "framework/ui/UIGroupOf.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class PartnerLogic;
}

namespace Halvek {

class PartnerInfo;

// What the story detail popup shows.
struct StoryDetailPara {
    std::string Title;
    std::string Info;

    StoryDetailPara& SetTitle(std::string str)
    {
        Title = std::move(str);
        return *this;
    }
    StoryDetailPara& SetInfo(std::string str)
    {
        Info = std::move(str);
        return *this;
    }
};

// One background story of an apprentice on the story page (template "PartnerStory"), matched to the
// record's stories by position. Locked it is a covered card; unlocked it shows title and text and a
// tap opens the story in full. A story newly unlocked fades its cover away each time it is shown.
class PartnerStory final : public Engine::ComponentOf<PartnerStory, UI::UIRoot> {
public:
    static constexpr float kUnlockDura = 0.2f;
    static constexpr const char* kLockedTip = "尚未解锁";

    void Init(int index);
    void Refresh(const std::shared_ptr<Logic::PartnerLogic>& partner);
    const Config::PartnerHisData* GetStoryData() const;
    void SetUnlockState(bool unlocked);
    void UnlockAni();
    void DestroySelf() override;

    bool IsUnlocked() const { return _isUnlocked; }
    int StoryIndex() const { return _storyIndex; }
    std::string TypeName() const override { return "PartnerStory"; }

private:
    void OnClick();

    Engine::Text* _txtTitle = nullptr;
    Engine::Text* _txtDesc = nullptr;
    Engine::GameObject* _titleRim = nullptr;
    Engine::GameObject* _infoBkg = nullptr;
    Engine::CanvasGroup* _lockMask = nullptr;
    Engine::Button* _btnClick = nullptr;
    int _storyIndex = 0;
    std::weak_ptr<Logic::PartnerLogic> _curPartner;
    bool _isUnlocked = false;
};

// The popup that shows one unlocked story in full; a tap anywhere on it fades it away.
class StoryDetailsUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<PartnerInfo> {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kTextWidth = 675.f;
    static constexpr float kFrameExtra = 260.f;
    static constexpr const char* kIndent = "\u3000\u3000";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void OnClick();

    Engine::Text* m_TitleText = nullptr;
    Engine::Text* m_InfoText = nullptr;
    Engine::RectTransform* m_RimRect = nullptr;
    Engine::CanvasGroup* m_StoryDetailsCanvasGroup = nullptr;
    Engine::Button* m_StoryDetailsButton = nullptr;
    bool closing_ = false;
};

// The level-stage table of one kind of apprentice, in the detail's level bubble: the kind's name and
// its stage names in level order. The kind is set on the template object's name ("LvInfo_High").
class PartnerLvInfo final : public Engine::ComponentOf<PartnerLvInfo, UI::UIRoot> {
public:
    static constexpr const char* kTitleFormat = "表示“{0}”类徒弟，升级阶段如下";
    static constexpr const char* kJoin = " —— ";

    void Init(Config::MonsterType type);
    // The stage names of a kind joined in table order; empty without a table.
    static std::string StagesText(Config::MonsterType type);

    Config::MonsterType CurType() const { return curType_; }
    std::string TypeName() const override { return "PartnerLvInfo"; }

private:
    Engine::Text* _txtName = nullptr;
    Engine::Text* _txtTitle = nullptr;
    Engine::Text* _txtInfo = nullptr;
    Config::MonsterType curType_{};
};

} // namespace Halvek
