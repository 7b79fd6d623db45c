// The weather of the journey screen: its layers over the road, their music and tip. The journey run
// rolls the weather; this screen shows it.

#include "journey/MainPanel.h"

#include "data/config/EnumTraits.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteMask.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CorvaleFrameworkComponent.h"

namespace Halvek {

namespace {

constexpr float kMusicFade = 0.5f;
constexpr float kWeatherTipOffsetY = -700.f;

// The order is tied to m_WeatherLayers by index: slot 0 is Snow, 1 Drizzle, 2 Sandstorm, 3 Misty
// and 4 Rainstorm. Reordering one side alone would show the wrong layer.
constexpr std::array<WeatherType, 5> kLayerTypes = {WeatherType::Snow, WeatherType::Drizzle, WeatherType::Sandstorm,
                                                    WeatherType::Misty, WeatherType::Rainstorm};

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

std::string WeatherName(WeatherType type)
{
    return std::string(Config::EnumName(type));
}

// The enum's number doubles as the music id, so renumbering WeatherType changes which music plays.
// Without an audio component nothing is played.
void PlayWeatherMusic(WeatherType type)
{
    using Corvale::Framework::Runtime::AudioComponent;
    using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>())
        audio->PlayMusic(static_cast<int>(type), kMusicFade, kMusicFade, 0.f);
}

// Accepts null because Normal weather has no layer; a layer without an animator is left as it is.
void PlayLayer(Engine::GameObject* layer, const char* state)
{
    if (layer == nullptr) return;
    if (auto* animator = layer->GetComponent<Engine::Animator>()) animator->Play(state);
}

} // namespace

// Null has two meanings here, an unregistered weather or Normal, which is registered without a
// layer. ShowWeather searches the table itself because it must tell them apart.
Engine::GameObject* MainPanel::WeatherLayer(WeatherType type) const
{
    const auto it = _totalWeather.find(type);
    return it != _totalWeather.end() ? it->second : nullptr;
}

Engine::GameObject* MainPanel::CurWeather() const
{
    return _curWeather;
}

// The table must be complete before the first weather change, because ShowWeather refuses a type
// it does not contain. With no player the screen starts on Normal.
void MainPanel::InitWeather()
{
    _totalWeather.clear();
    _totalWeather[WeatherType::Normal] = nullptr;
    for (std::size_t i = 0; i < kLayerTypes.size(); ++i) _totalWeather[kLayerTypes[i]] = m_WeatherLayers[i];
    // Forgets the layer of an earlier setup, so the first ShowWeather has nothing to hide.
    _curWeather = nullptr;
    const Logic::PlayerLogic* player = CurPlayer();
    const WeatherType current = player != nullptr ? player->CurWeatherType : WeatherType::Normal;
    PlayWeatherMusic(current);
    ChangeWeather(current);
    RegisterUIMessageReceiver("MainPanelDebugWeather",
                              Corvale::Framework::Runtime::HotFix::UI::MessageReceiver::Of(
                                  this, "DebugWeather", [this](const std::any&) { DebugWeather(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelRefreshChangeWeather",
                              Corvale::Framework::Runtime::HotFix::UI::MessageReceiver::Of(
                                  this, "RefreshChangeWeather",
                                  [this](const std::any& p) {
        // any_cast matches the exact type and does not convert, so each number type needs its own
        // attempt: a sender's 0.5f arrives as float, 0.5 as double and 1 as int. The pointer form
        // yields null on a mismatch instead of throwing, and other types end in the warning.
        if (auto* dt = std::any_cast<float>(&p)) return RefreshChangeWeather(*dt);
        if (auto* dt = std::any_cast<double>(&p)) return RefreshChangeWeather(static_cast<float>(*dt));
        if (auto* dt = std::any_cast<int>(&p)) return RefreshChangeWeather(static_cast<float>(*dt));
        Engine::Log::Warning(std::string("MainPanelRefreshChangeWeather 的参数类型不对（") + p.type().name() + "），已忽略");
                                  },
                                  LifeToken()));
}

void MainPanel::ChangeWeather(WeatherType type)
{
    run_.ChangeWeather(type);
}

void MainPanel::RefreshChangeWeather(float dt)
{
    run_.RefreshChangeWeather(dt);
}

// Switches the visible layer and the music together. An unknown type returns false before anything
// is changed, so the old weather stays. For Normal the old layer plays its hide, no new one
// appears, and the result is still true.
bool MainPanel::ShowWeather(WeatherType type)
{
    const auto it = _totalWeather.find(type);
    if (it == _totalWeather.end()) {
        Engine::Log::Error("不包含指定天气：" + WeatherName(type));
        return false;
    }
    Engine::Log::Info("ChangeWeather type : " + WeatherName(type));
    PlayLayer(_curWeather, "Hide");
    _curWeather = it->second;
    if (_curWeather != nullptr) {
        // Activated before "Show" is played, since the layer may still be inactive at this point.
        _curWeather->SetActive(true);
        PlayLayer(_curWeather, "Show");
    }
    PlayWeatherMusic(type);
    return true;
}

void MainPanel::ShowWeatherTip(const std::string& desc)
{
    Logic::LogicContext::Send("TipPanelShowTip", UI::BaseTipPara().SetInfo(desc).SetOffsetY(kWeatherTipOffsetY));
}

// Logs the player's weather and replays the current layer's "Show"; the weather itself does not
// change.
void MainPanel::DebugWeather()
{
    const Logic::PlayerLogic* player = CurPlayer();
    Engine::Log::Info("CurWeatherType : " + WeatherName(player != nullptr ? player->CurWeatherType : WeatherType::Normal));
    if (_curWeather != nullptr) {
        Engine::Log::Info("当前天气动画不为空 动画为：" + _curWeather->Name());
        PlayLayer(_curWeather, "Show");
    }
}

// Goes through the whole table and not just the current layer, so a weather shown later already
// has the right order.
void MainPanel::SetWeatherSort(int order)
{
    for (const auto& [type, layer] : _totalWeather) {
        if (layer == nullptr) continue;
        // Snow is drawn three steps lower than the other weathers. With order 10 its particles get
        // 7 and the others 10, and the mask range from 6 to 11 encloses both; changing one of
        // these offsets means checking the others.
        const int particleOrder = type == WeatherType::Snow ? order - 3 : order;
        for (Engine::ParticleSystem* particles : layer->GetComponentsInChildren<Engine::ParticleSystem>(true))
            particles->SetSortingOrder(particleOrder);
        if (Engine::SpriteMask* mask = layer->GetComponentInChildren<Engine::SpriteMask>(true)) {
            mask->isCustomRangeActive = true;
            mask->frontSortingOrder = order + 1;
            mask->backSortingOrder = order - 4;
        }
    }
}

} // namespace Halvek
