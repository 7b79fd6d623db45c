/*
 * Runs a god's appearance as a chain of tweens and coroutines: Show slides the portrait, its end
 * opens a bubble through ShowBubble, SayLines takes the lines from preInfos, and RefreshInfo types
 * each one. Two counters stop stale steps: a coroutine remembers its number and quits after a wait
 * if the number has moved on. Init must bind the widgets first, and RefreshGod must supply a god
 * before Rein or TakeFightEffect does anything.
 */
#include "challenges/GodUI.h"

#include "challenges/FightRules.h"

#include "data/logic/GodLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "engine/ui/Utf8Text.h"

#include <memory>

namespace Halvek {

void GodUI::Init()
{
    Engine::GameObject* self = GetGameObject();
    bubble = Engine::Bind<Engine::RectTransform>(self, "Bubble");
    txtInfo = Engine::Bind<Engine::TextGraphic>(self, "Bubble/Info");
    txtName = Engine::Bind<Engine::TextGraphic>(self, "Name");
    InitComponent();
}

void GodUI::RefreshGod(Logic::GodLogic* god)
{
    // A null god is stored too, which turns Rein and TakeFightEffect off, while the old portrait
    // and name stay as they are.
    curGod = god;
    if (god == nullptr) return;
    god->SetGodIconHelp(GetGameObject()->GetComponent<Engine::Image>());
    if (txtName != nullptr) txtName->SetText(god->Name());
}

void GodUI::ResetGod()
{
    curGod = nullptr;
    // Puts the portrait at (-700, 300) in one jump. Show changes only x, so the height set here is
    // the one it slides at.
    if (Engine::RectTransform* rect = Transform()) rect->SetAnchoredPosition({kHiddenX, kRestY});
}

void GodUI::Show(bool isShow, std::function<void()> callback)
{
    // Two slides would both write x, so the earlier one is stopped. The new one starts from the
    // current x, so turning round halfway does not jump.
    moveTween.Kill();
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    moveTween = Engine::Tween::Create(rect);
    moveTween.To([rect] { return rect->AnchoredPosition().x; },
                 [rect](const float& x) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    },
                 isShow ? kShownX : kHiddenX, kMoveDura);
    if (isShow) {
        moveTween.OnComplete([this, callback = std::move(callback)] { ShowBubble({"孽畜！", "受死吧！"}, callback); });
    }
}

void GodUI::Rein(const std::vector<Fight::HitCharacter*>& enemies)
{
    if (curGod == nullptr) return;
    // A capture keeps the character: hand the god the fight's own owning pointers.
    std::vector<std::shared_ptr<Logic::CharacterLogic>> owned;
    for (Fight::HitCharacter* figure : enemies) {
        if (figure == nullptr || figure->CurCharacter() == nullptr) continue;
        for (const FightPara::Wave& wave : figure->Field().EnemyWaveCharacters()) {
            for (const auto& c : wave) {
                // Matched by address, not by id: only the very object the fighter is using counts,
                // and a fighter found in no wave is left out.
                if (c.get() == figure->CurCharacter()) owned.push_back(c);
            }
        }
    }
    // The god leaves from here only after a failed capture, once the third line is said and the
    // bubble has begun to close.
    if (!curGod->Rein(owned)) ShowBubble({"…………", "没事儿我溜达", "祝你好运"}, [this] { Show(false); });
}

void GodUI::TakeFightEffect(const std::vector<Fight::HitCharacter*>& enemies)
{
    if (curGod == nullptr) return;
    std::vector<Logic::CharacterLogic*> characters;
    // Null fighters are left out; the rest keep the order of the enemies.
    for (Fight::HitCharacter* figure : enemies) {
        if (figure != nullptr) characters.push_back(figure->CurCharacter());
    }
    curGod->TakeFightEffect(characters);
}

void GodUI::ShowBubble(std::vector<std::string> lines, std::function<void()> callback)
{
    // Both counters move: cancelToken stops the typing of a line, bubbleToken stops the SayLines
    // loop behind it.
    ++cancelToken;
    const int serial = ++bubbleToken;
    preInfos.assign(lines.begin(), lines.end());
    if (txtInfo != nullptr) txtInfo->SetText({});
    bubbleTween.Kill();
    if (bubble == nullptr) return;
    bubbleTween = Engine::Tween::Create(bubble);
    // The open bubble has an x scale of -1, so it stands flipped sideways.
    bubbleTween
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{-1.f, 1.f}, kBubbleInDura)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([this, serial, callback = std::move(callback)] {
            SayLines(serial, callback).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
        });
}

Engine::Task<> GodUI::SayLines(int serial, std::function<void()> callback)
{
    while (!preInfos.empty()) {
        std::string line = std::move(preInfos.front());
        preInfos.pop_front();
        co_await RefreshInfo(std::move(line));
        // Checked before the next pop, because a newer bubble has refilled preInfos and this loop
        // would take its lines.
        if (serial != bubbleToken) co_return;
        auto stay = Engine::Delay(kLineStay);
        co_await stay;
        if (serial != bubbleToken) co_return;
    }
    // Two lines of 3 and 4 characters take 0.3 + 1 + 0.4 + 1 + 0.35 = 3.05 s from the open bubble
    // to the start of its closing.
    auto wait = Engine::Delay(kLastLineWait);
    co_await wait;
    if (serial != bubbleToken || bubble == nullptr) co_return;
    bubbleTween = Engine::Tween::Create(bubble);
    bubbleTween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::Zero(),
                   kBubbleOutDura);
    if (callback) bubbleTween.OnComplete(std::move(callback));
}

Engine::Task<> GodUI::RefreshInfo(std::string text)
{
    // bubbleToken is left alone, so a line typed by a direct call cuts the current typing short
    // while SayLines goes on to its next line.
    const int token = ++cancelToken;
    // Decoded to whole characters first; adding the UTF-8 text byte by byte would show broken
    // pieces, as a Chinese character here takes three bytes.
    const std::u32string chars = Engine::UiText::Decode(text);
    std::string shown;
    if (txtInfo != nullptr) txtInfo->SetText(shown);
    for (const char32_t c : chars) {
        auto next = Engine::Delay(kCharInterval);
        co_await next;
        if (token != cancelToken || txtInfo == nullptr) co_return;
        Engine::UiText::Append(shown, c);
        txtInfo->SetText(shown);
    }
}

} // namespace Halvek
