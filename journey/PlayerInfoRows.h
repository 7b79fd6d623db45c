#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"
#include "engine/core/Math.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class PartnerLogic;
}

namespace Halvek {

// The rows and slots of the character sheet, each made from a template child of the sheet and filled
// once by it. They only read the run state.

// One fight attribute of the pilgrim: "{name}:{value}", the crit rate with a "%".
class BaseItemInfoUI final : public Engine::ComponentOf<BaseItemInfoUI, UI::UIRoot> {
public:
    void InitComponent() override;
    // Keeps the attribute and shows its current value.
    void Init(Logic::FightAttrType type);
    // Shows the attribute's value now.
    void RefreshInfo();

    static std::string InfoText(Logic::FightAttrType type, int value);

    Logic::FightAttrType CurFightAttrType() const { return curFightAttrType; }
    std::string TypeName() const override { return "BaseItemInfoUI"; }

private:
    Logic::FightAttrType curFightAttrType = Logic::FightAttrType::None;
    Engine::Text* txtInfo = nullptr;
};

// One talent of the life by name, in the colour of its quality.
class BaseTalentInfoUI final : public Engine::ComponentOf<BaseTalentInfoUI, UI::UIRoot> {
public:
    void InitComponent() override;
    // Shows the talent record `id`; a quality past Red keeps the template's colour.
    void Init(int id);

    // The row colour of a quality 0 to 4; none above.
    static std::optional<Engine::Color> QualityColor(Config::ItemQuality quality);

    int Id() const { return id_; }
    std::string TypeName() const override { return "BaseTalentInfoUI"; }

private:
    Engine::Text* txtInfo = nullptr;
    int id_ = -1;
};

// A partner's icon ("PartnerIcon_<id>"); a tap opens the partner detail of that partner. The slot does not
// keep a partner who has gone alive: its tap then does nothing.
class BasePartnerSlotUI final : public Engine::ComponentOf<BasePartnerSlotUI, UI::UIRoot> {
public:
    static constexpr const char* kIconFormat = "PartnerIcon_{0}";

    void Init(const std::shared_ptr<Logic::PartnerLogic>& partner);

    Logic::PartnerLogic* CurPartnerLogic() const { return curPartnerLogic.lock().get(); }
    // The icon asked for (it arrives on a later frame).
    const std::string& IconAddress() const { return iconAddress_; }
    std::string TypeName() const override { return "BasePartnerSlotUI"; }

private:
    void OnClick();

    std::weak_ptr<Logic::PartnerLogic> curPartnerLogic;
    Engine::Button* btnClickArea = nullptr;
    Engine::Image* imgIcon = nullptr;
    std::string iconAddress_;
};

// The name of one partner record. No screen shows it; it is kept with its siblings.
class BasePartnerInfoUI final : public Engine::ComponentOf<BasePartnerInfoUI, UI::UIRoot> {
public:
    void Init(int id);

    int CurPartnerId() const { return curPartnerId; }
    std::string TypeName() const override { return "BasePartnerInfoUI"; }

private:
    int curPartnerId = -1;
    Engine::Text* txtInfo = nullptr;
};

} // namespace Halvek
