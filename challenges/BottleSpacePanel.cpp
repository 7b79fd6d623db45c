/*
 * Puts the word duel on screen and carries the player's clicks back into it. The rules and state
 * sit in duel_: OnUpdate moves it forward by the frame time, then Show copies its state onto the
 * bound children, the partners' figures and the flying words. OnOpen starts the duel at once,
 * while the figures and the word pattern are made by tasks that finish later, so Show has to cope
 * with widgets that are not there yet. A figure's index in _persons is also its index in the duel.
 * When the duel ends, Over asks for a confirm and leaves through a transition.
 */
#include "challenges/BottleSpacePanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <cmath>
#include <numbers>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

constexpr const char* kContinue = "MainPanelContinueEvent";
constexpr const char* kWordTemplate = "BottleWords";

// A shake of 50 that fades out over its 0.3 s at ten swings: the offset it gives with `left` seconds
// of it to go.
Engine::Vector2 ShakeOffset(float left)
{
    // The strength falls in a straight line to nothing, so the offset runs out smoothly before
    // this line returns zero. A fortieth of the way through the shake, strength is 48.75 and phase
    // is pi/2, which gives about {48.75, 21.7}.
    if (left <= 0.f) return {};
    const float strength = 50.f * left / BottleDuel::kShake;
    const float phase = (BottleDuel::kShake - left) / BottleDuel::kShake * 10.f * 2.f * std::numbers::pi_v<float>;
    // The vertical swing is half as wide and runs 1.3 times as fast, so the two fall out of step
    // and the path is not a straight line.
    return {strength * std::sin(phase), strength * 0.5f * std::sin(phase * 1.3f)};
}

std::string OrEmpty(const std::optional<std::string>& text)
{
    return text.value_or(std::string());
}

BottleDuel::Texts ConfigTexts()
{
    // These are callables, not texts: each lookup runs when the duel asks for it, so building the
    // panel reads no config. An absent text becomes an empty string.
    return {[] { return OrEmpty(Mgr::ConfigDataMgr::Instance().GetRandBottleAtkInfo()); },
            [](int stage) { return OrEmpty(Mgr::ConfigDataMgr::Instance().GetBottleStageInfo(stage)); },
            [](int stage) { return OrEmpty(Mgr::ConfigDataMgr::Instance().GetBottleTip(stage)); }};
}

} // namespace

// --- PersonInBot -------------------------------------------------------------------------------------

bool PersonInBot::Init(Engine::GameObject* go)
{
    go_ = go;
    // go_ is already set to null here, so Rect answers null and Show does nothing for such a
    // figure.
    if (go == nullptr) return false;
    _imgHpProcess = Engine::Bind<Engine::Image>(go, "HpBkg/HpProcess");
    _txtName = Engine::Bind<Engine::Text>(go, "Name");
    _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
    _bubbleGroup = Engine::Bind<Engine::CanvasGroup>(go, "ChatBubble");
    _bubbleText = Engine::Bind<Engine::Text>(go, "ChatBubble/Info");
    _btnAtk = Engine::Bind<Engine::Button>(go, "Atk");
    _btnDef = Engine::Bind<Engine::Button>(go, "Def");
    _imgCdProcess = Engine::Bind<Engine::Image>(go, "CdBkg/CdProcess");
    _imgDefence = Engine::Bind<Engine::Image>(go, "Defence");
    // One absent child is enough for false, but the children that were found stay bound. Show
    // tests each pointer, so an incomplete figure still shows what it has.
    return _imgHpProcess && _txtName && _canvasGroup && _bubbleGroup && _bubbleText && _btnAtk && _btnDef && _imgCdProcess &&
        _imgDefence;
}

Engine::RectTransform* PersonInBot::Rect() const
{
    return go_ != nullptr ? go_->Transform() : nullptr;
}

void PersonInBot::Show(const BottleDuel::Figure& figure)
{
    if (go_ == nullptr) return;
    // The offset is added to the resting place and not to the current position, so shakes do not
    // pile up and the figure ends where it began.
    if (Engine::RectTransform* rect = Rect()) rect->SetAnchoredPosition(figure.prePos + ShakeOffset(figure.shakeLeft));
    if (_txtName) _txtName->SetText(figure.name);
    if (_imgHpProcess) _imgHpProcess->SetFillAmount(static_cast<float>(figure.points) / BottleDuel::kPointLimit);
    if (_imgCdProcess) _imgCdProcess->SetFillAmount(figure.isCd ? figure.CdFill() : 0.f);
    // Only the alpha comes from the duel; the image keeps its own colour.
    if (_imgDefence) {
        Engine::Color c = _imgDefence->GetColor();
        c.a = figure.shieldAlpha;
        _imgDefence->SetColor(c);
    }
    if (_canvasGroup) _canvasGroup->SetAlpha(figure.body.Value());
    if (_bubbleGroup) _bubbleGroup->SetAlpha(figure.bubble.Value());
    if (_bubbleText) _bubbleText->SetText(figure.bubbleText);
}

// --- BottleSpacePanel --------------------------------------------------------------------------------

BottleSpacePanel::BottleSpacePanel() : duel_(ConfigTexts()) {}

BottleSpacePanel::~BottleSpacePanel() = default;

void BottleSpacePanel::InstallField()
{
    _hpProcess = BindField<Engine::Image>("HpBkg/HpProcess");
    _hpInfo = BindField<Engine::Text>("HpBkg/HpProcess/HpInfo");
    _playerPart = BindField<Engine::RectTransform>("PlayerPart");
    _wordsPart = BindField<Engine::RectTransform>("WordsPart");
    _playerWordsPart = BindField<Engine::RectTransform>("PlayerWordsPart");
    _infoRim = BindField<Engine::CanvasGroup>("InfoRim");
    _info = BindField<Engine::Text>("InfoRim/Info");
    _bottle = BindField<Engine::RectTransform>("Bottle");
}

void BottleSpacePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The resting place is read once, before any shake has moved the bottle. OnOpen and Show both
    // place the bottle relative to it.
    if (_bottle) _bottlePrePos = _bottle->AnchoredPosition();
    // The duel built in the constructor did not know the bottle's position, so it is replaced
    // here. onOver has to be set after this line, because the assignment replaces the whole duel,
    // callbacks included.
    duel_ = BottleDuel(ConfigTexts(), _bottlePrePos);
    duel_.onOver = [this](bool won) { Over(won); };
    using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
    auto on = [this](const char* key, std::function<void(const std::any&)> fn) {
        RegisterUIMessageReceiver(key, MessageReceiver::Of(this, key, std::move(fn), LifeToken()));
    };
    on("BottleSpaceShootWords", [this](const std::any&) { duel_.ShootWords(); });
    on("BottleSpaceShowInfoRim", [this](const std::any&) { duel_.ShowInfoRim(); });
    on("BottleSpaceBottleHurt", [this](const std::any&) { duel_.BottleHurt(); });
    on("BottleSpaceShowPartnerInfo", [this](const std::any&) { duel_.ShowPartnerInfo(1); });
    on("BottleSpaceShootToBottle", [this](const std::any& payload) {
        // any_cast needs the exact type: the payload must hold a plain Engine::RectTransform*, and
        // anything else is ignored. The place of the matching figure in _persons is the index the
        // duel expects.
        Engine::RectTransform* const* rect = std::any_cast<Engine::RectTransform*>(&payload);
        if (rect == nullptr) return;
        for (std::size_t i = 0; i < _persons.size(); ++i) {
            if (_persons[i].Rect() == *rect) duel_.ShootToBottle(static_cast<int>(i));
        }
    });
    on("BottleSpaceRemoveWords", [this](const std::any& payload) {
        if (const int* id = std::any_cast<int>(&payload)) duel_.RemoveWords(*id);
    });
    on("BottleSpaceBottleOver", [this](const std::any& payload) {
        const bool* won = std::any_cast<bool>(&payload);
        // A payload that holds no bool counts as a lost duel.
        duel_.BottleOver(won != nullptr && *won);
    });
}

void BottleSpacePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // A MakeFigures task left over from an earlier open compares its serial with this one and
    // stops, so it cannot add figures to the new duel.
    ++openSerial_;
    isOpen_ = true;
    ClearWidgets();
    std::vector<std::string> names;
    if (Logic::PlayerLogic* player = Logic::LogicContext::Player()) {
        for (const auto& partner : player->partners) {
            // Empty partner slots are left out, so indices count the partners present and not the
            // slots. With partners A, empty, B, the name of B gets index 1, both in the duel and
            // in _persons.
            if (partner) names.push_back(partner->Name());
        }
    }
    if (_bottle) _bottle->SetAnchoredPosition(_bottlePrePos);
    // The duel and the figures are given the same list in the same order, which is what lets Show
    // pair them by index.
    duel_.Start(names);
    MakeFigures(openSerial_, names).BindTo(Lifetime()).Forget();
    // The pattern outlives a single open and is reused by later ones, so it is requested only
    // while there is none.
    if (wordPattern_ == nullptr) MakeWordPattern(openSerial_).BindTo(Lifetime()).Forget();
    Show();
}

void BottleSpacePanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    // The duel stands still while the panel is closed.
    if (!isOpen_) return;
    duel_.Update(Engine::Time::deltaTime());
    Show();
}

Engine::Task<> BottleSpacePanel::MakeFigures(int serial, std::vector<std::string> names)
{
    // Taken before the first co_await, so that the task can find out after each wait whether the
    // panel still exists without touching a member.
    const Engine::Ref<Engine::Object> life(Lifetime());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Engine::GameObject* parent = _playerPart != nullptr ? _playerPart->GetGameObject() : nullptr;
        // The figures are awaited one after another, which keeps them in partner order however
        // long each one takes.
        Engine::GameObject* go = (co_await InstantiateTemplate(PersonInBot::kTemplate, parent)).Get();
        // This test must come before the serial is compared, since openSerial_ is itself a member
        // of the panel.
        if (life.Get() == nullptr) co_return;
        // The panel was opened again during the wait. ClearWidgets could not know of this object,
        // so it is destroyed here.
        if (serial != openSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        PersonInBot figure;
        // A figure that fails to bind is still added below. Leaving it out would shift the later
        // partners onto the wrong duel figures.
        if (!figure.Init(go)) MarkBindingFailed();
        const std::size_t index = _persons.size();
        // Each figure answers to its own name, "PersonInBot_0" for the first partner.
        if (go != nullptr) go->SetName(std::string(PersonInBot::kTemplate) + "_" + std::to_string(index));
        if (figure.AtkButton()) {
            // The listener captures the index and not the figure: the local is copied into
            // _persons, and the vector may move its elements as it grows.
            figure.AtkButton()->OnClick().AddListener([this, index] { Operate(index, BottleDuel::State::Atk); });
        }
        if (figure.DefButton()) {
            figure.DefButton()->OnClick().AddListener([this, index] { Operate(index, BottleDuel::State::Def); });
        }
        _persons.push_back(figure);
    }
    Show();
}

Engine::Task<> BottleSpacePanel::MakeWordPattern(int serial)
{
    const Engine::Ref<Engine::Object> life(Lifetime());
    Engine::GameObject* parent = _wordsPart != nullptr ? _wordsPart->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(kWordTemplate, parent)).Get();
    if (life.Get() == nullptr) co_return;
    if (go == nullptr) co_return;
    // The pattern itself stays hidden; ShowWords makes copies of it and activates those.
    go->SetActive(false);
    // Two opens in quick succession can both request a pattern before either arrives. The first to
    // arrive is kept and the other destroyed. The serial is not compared, because a pattern
    // requested by an earlier open serves just as well.
    if (wordPattern_ != nullptr) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    wordPattern_ = go;
    (void)serial;
}

void BottleSpacePanel::Operate(std::size_t figure, BottleDuel::State state)
{
    if (!isOpen_) return;
    // The click sounds only when the duel accepts the action.
    if (duel_.Operate(static_cast<int>(figure), state)) UI::PlayClick();
}

void BottleSpacePanel::Show()
{
    if (_hpInfo) _hpInfo->SetText(std::to_string(duel_.CurHp()) + "/" + std::to_string(duel_.HpLimit()));
    if (_hpProcess) _hpProcess->SetFillAmount(static_cast<float>(duel_.CurHp()) / static_cast<float>(duel_.HpLimit()));
    if (_bottle) _bottle->SetAnchoredPosition(_bottlePrePos + ShakeOffset(duel_.BottleShakeLeft()));
    if (_infoRim) _infoRim->SetAlpha(duel_.RimAlpha());
    if (_info) _info->SetText(duel_.RimText());
    const auto& figures = duel_.Figures();
    // The figures arrive one by one after the duel has started, so the loop stops at the shorter
    // list.
    for (std::size_t i = 0; i < _persons.size() && i < figures.size(); ++i) _persons[i].Show(figures[i]);
    ShowWords(duel_.MonsterWords(), monsterWords_, _wordsPart);
    ShowWords(duel_.PartnerWords(), partnerWords_, _playerWordsPart);
}

void BottleSpacePanel::ShowWords(const std::vector<BottleDuel::Word>& words, std::map<int, Engine::GameObject*>& shown,
                                 Engine::RectTransform* parent)
{
    for (auto it = shown.begin(); it != shown.end();) {
        // Widgets whose word has left the duel go first. This runs even without a pattern or
        // parent, so no old word is left hanging.
        const bool flying = std::any_of(words.begin(), words.end(), [&](const BottleDuel::Word& w) { return w.id == it->first; });
        if (flying) {
            ++it;
            continue;
        }
        Engine::GameObject::Destroy(it->second);
        it = shown.erase(it);
    }
    // Until the pattern has loaded, words fly in the duel without a widget. The first Show after
    // it arrives makes widgets for those still in flight.
    if (wordPattern_ == nullptr || parent == nullptr) return;
    for (const BottleDuel::Word& word : words) {
        // The lookup inserts a null entry for a new id, and the reference lets the new copy be
        // stored straight into the map. On later frames the same id finds its widget, so the text
        // is set once while place, size, angle and alpha follow the word.
        Engine::GameObject*& go = shown[word.id];
        if (go == nullptr) {
            go = Engine::GameObject::Instantiate(*wordPattern_, parent->GetGameObject());
            go->SetActive(true);
            if (auto* text = Engine::Bind<Engine::Text>(go, "Info")) text->SetText(word.text);
        }
        Engine::RectTransform* rect = go->Transform();
        rect->SetAnchoredPosition(word.pos);
        rect->SetSizeDelta(word.Size());
        // The text reads upright along the word's way; the box turns with it.
        rect->SetLocalRotation(word.angleDeg + (word.fromMonster ? 0.f : 180.f));
        if (auto* group = go->GetComponent<Engine::CanvasGroup>()) group->SetAlpha(word.alpha.Value());
    }
}

void BottleSpacePanel::ClearWidgets()
{
    for (PersonInBot& figure : _persons) {
        if (figure.Object() != nullptr) Engine::GameObject::Destroy(figure.Object());
    }
    _persons.clear();
    for (auto* shown : {&monsterWords_, &partnerWords_}) {
        // Only the copies are destroyed; wordPattern_ is in neither map and stays for the next
        // open.
        for (auto& [id, go] : *shown) Engine::GameObject::Destroy(go);
        shown->clear();
    }
}

void BottleSpacePanel::Over(bool won)
{
    const std::weak_ptr<const void> life = LifeToken();
    const int result = won ? 0 : 1;
    // Confirm and cancel both run this, so either answer leaves the duel. Both callbacks may
    // outlive the panel, hence the life token beside the raw this.
    auto finish = [this, life, result] {
        if (life.expired()) return;
        if (auto* ui = CoreHotFix::UI()) {
            // The middle action swaps the screens. The end action captures only the result, so it
            // can still report the outcome after the panel is gone.
            ui->Open<TransitionPanel>(OpenMode::Cover,
                                      UI::TransPara()
                                          .SetMidAc([this, life] {
                                              Logic::UIChannel::Current().OpenForm("MainPanel", {});
                                              // The main panel is opened first, and that call may
                                              // have ended this panel, so its life is tested again
                                              // before a member is touched. Clearing isOpen_ then
                                              // stops OnUpdate from advancing the duel.
                                              if (life.expired()) return;
                                              isOpen_ = false;
                                              if (auto* forms = CoreHotFix::UI()) forms->Close<BottleSpacePanel>();
                                          })
                                          .SetEndAc([result] { Logic::LogicContext::Send(kContinue, result); }));
        }
    };
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(won ? kWonText : kLostText).SetConfirmAction(finish).SetCancelAction(finish));
}

} // namespace Halvek
