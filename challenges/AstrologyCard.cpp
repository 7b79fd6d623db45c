/*
 * Binds one fortune card's widgets, paints a fortune on them and animates the frame when the card
 * is chosen. A tap does not choose the card by itself: it only sends the card's pointer over the
 * UI bus, and the receiver decides and calls SetChosen. Init has to come first, since the other
 * methods skip widgets that are not bound.
 */
#include "challenges/AstrologyCard.h"

#include "challenges/AstrologyRules.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

constexpr Engine::Color kChosenColour{0.f, 1.f, 1.f, 1.f};

} // namespace

bool AstCard::Init(Engine::GameObject* card)
{
    object_ = card;
    if (card == nullptr) return false;
    _imgRim = card->GetComponent<Engine::Image>();
    _button = card->GetComponent<Engine::Button>();
    _info = Engine::Bind<Engine::Text>(card, "Info");
    _infoRim = Engine::Bind<Engine::Image>(card, "Info/InfoIcon");
    if (_button != nullptr) click_ = _button->OnClick().Subscribe([this] { OnClick(); });
    return _imgRim != nullptr && _button != nullptr && _info != nullptr && _infoRim != nullptr;
}

void AstCard::ShowFortune(Config::AuxStarType type)
{
    _curType = type;
    const std::optional<AstrologyRules::FortuneLook> look = AstrologyRules::LookOf(type);
    if (_info != nullptr) _info->SetText(look ? look->name : "");
    // A type without a look clears the name and leaves colour, frame and picture as they were.
    if (!look) return;
    if (_info != nullptr) {
        if (const std::optional<Engine::Color> colour = Engine::ParseHtmlColor(look->colour)) _info->SetColor(*colour);
    }
    if (_imgRim != nullptr) _imgRim->SetSprite(look->goodFrame ? kGoodCard : kBadCard);
    // The picture number indexes four sprites, so it must be 0 to 3.
    if (_infoRim != nullptr) _infoRim->SetSprite(kInfoImgSprites[static_cast<std::size_t>(look->infoPicture)]);
}

void AstCard::SetChosen(bool chosen)
{
    if (chosen == _isChosen) return;
    _isChosen = chosen;
    // Stop the running fade first, or it would go on tinting the frame after it is set to white.
    _highlight.Kill();
    if (_imgRim == nullptr) return;
    if (!chosen) {
        _imgRim->SetColor(Engine::Color::White());
        return;
    }
    Engine::Image* rim = _imgRim;
    const Engine::Color from = rim->GetColor();
    _highlight = Engine::Tween::Create(rim);
    _highlight
        .FromTo([rim, from](const float& t) { rim->SetColor(Engine::Detail::TweenLerp(from, kChosenColour, t)); }, 0.f, 1.f,
                kChooseDura)
        .SetEase(Engine::Ease::Linear);
}

void AstCard::OnClick()
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage(kChooseKey, this);
}

} // namespace Halvek
