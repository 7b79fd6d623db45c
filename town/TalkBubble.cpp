/*
 * Types a list of lines into a bubble one after another, holds each, then plays the hide animation
 * and runs the caller's finish action. SetInfo either starts this sequence itself or shows a start
 * text and leaves the start to a click. Two counters stop coroutines that are waiting: one ends
 * the typing of a line, the other the whole sequence, and a waiter compares its own copy after
 * each wait.
 */
#include "town/TalkBubble.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf16.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

void TalkBubble::Init()
{
    Engine::GameObject* self = GetGameObject();
    txtInfo = Engine::Bind<Engine::Text>(self, "Info");
    animator_ = self->GetComponent<Engine::Animator>();
    if (animator_ != nullptr) animator_->SetEventHandler("HideSelf", [this](const Engine::AnimationEvent&) { HideSelf(); });
    if (btnClick_ == nullptr) {
        btnClick_ = self->GetComponent<Engine::Button>();
        if (btnClick_ != nullptr) btnClick_->OnClick().AddListener([this] { OnClick(); });
    }
}

void TalkBubble::SetInfo(const std::string& str, const std::vector<std::string>& strs, bool hasStart,
                         std::function<void()> finish)
{
    finishAc = std::move(finish);
    infos = strs;
    isShowAni = false;
    ++playSerial_;
    ++typingSerial_;
    if (hasStart) {
        // Kept as the current line too, so that a press before the click puts this text back and
        // not the last line typed.
        curInfo_ = str;
        if (txtInfo != nullptr) txtInfo->SetText(str);
        return;
    }
    AutoShowInfo().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

void TalkBubble::ShowBubbleAni()
{
    GetGameObject()->SetActive(true);
    if (animator_ != nullptr) animator_->Play("Show");
}

void TalkBubble::HideBubbleAni()
{
    if (animator_ != nullptr) animator_->Play("Hide");
}

void TalkBubble::HideSelf()
{
    GetGameObject()->SetActive(false);
}

void TalkBubble::OnClick()
{
    if (isShowAni) return;
    AutoShowInfo().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

Engine::Task<> TalkBubble::RefreshInfo(std::string info)
{
    const int serial = ++typingSerial_;
    curInfo_ = std::move(info);
    if (txtInfo != nullptr) txtInfo->SetText(std::string());
    const std::size_t length = Engine::Utf16Length(curInfo_);
    // At 10 a second a step is 0.1 s, so 12 units take 1.2 s; a Speed of 0 or less counts as 1,
    // which keeps the divisor above zero.
    const float step = 1.f / static_cast<float>(Speed > 0 ? Speed : 1);
    for (std::size_t shown = 1; shown <= length; ++shown) {
        co_await Engine::Delay(step);
        if (serial != typingSerial_) co_return;
        if (txtInfo != nullptr) txtInfo->SetText(Engine::Utf16Substring(curInfo_, 0, shown));
    }
}

Engine::Task<> TalkBubble::AutoShowInfo()
{
    const int serial = playSerial_;
    isShowAni = true;
    // A copy, because SetInfo may replace `infos` during a wait, which would invalidate the loop's
    // iterators.
    const std::vector<std::string> lines = infos;
    for (const std::string& line : lines) {
        co_await RefreshInfo(line);
        // A newer SetInfo owns `isShowAni` and `finishAc` by now, so the old sequence leaves
        // without touching them.
        if (serial != playSerial_) co_return;
        co_await Engine::Delay(kHold);
        if (serial != playSerial_) co_return;
    }
    HideBubbleAni();
    isShowAni = false;
    if (finishAc) {
        // The action may start the next entry of a chat on this very bubble.
        std::function<void()> finish = std::move(finishAc);
        // Cleared before the call, since the action may store a new one through SetInfo.
        finishAc = nullptr;
        finish();
    }
}

void TalkBubble::ShowAll()
{
    ++typingSerial_;
    if (txtInfo != nullptr) txtInfo->SetText(curInfo_);
}

void TalkBubble::Update(float)
{
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events != nullptr && events->PointerDownThisFrame()) ShowAll();
}

} // namespace Halvek
