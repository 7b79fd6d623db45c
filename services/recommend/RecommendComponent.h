#pragma once

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprite.h"
#include "framework/singleton/MonoSingleton.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
class UrlOpener;
} // namespace Engine

namespace CorvaleRecommend::Runtime {

// One game of the makers as the recommendation service lists it. Members missing from the reply stay
// empty.
struct GameInfo {
    std::string game; // its name, also the key of its icon in the cache
    std::string downloadURL;
    std::string gameIcon;
    std::string gameDes;
    std::string subDes;
    std::vector<std::string> gameTags;
    std::string channelRate;
    std::string channelPlayer; // decimal digits, may be empty
};

// The service's reply: code 0 is success.
struct RecommendData {
    int code = 0;
    std::vector<GameInfo> msg;

    // Nothing when the text is not a JSON object of that shape.
    static std::optional<RecommendData> Parse(std::string_view json);
};

// The list of the makers' other games inside the cross-promotion page. Each time its object becomes
// active it asks the service (a form POST of the game and the channel) and fills one item per game,
// reusing the items of an earlier opening; every failure is silent and leaves the items shown before.
// Icons are fetched once per game name and kept while the component lives. A download button opens
// only an http or https address.
class RecommendComponent final : public Corvale::Framework::Runtime::MonoSingleton<RecommendComponent> {
public:
    // The setting naming the service's host (https); the list is asked at host + kListPath.
    static constexpr const char* kHostSetting = "promo.host";
    static constexpr const char* kListPath = "/listGames";
    // An icon is a small picture: a reply beyond these is refused before it is decoded.
    static constexpr std::size_t kMaxIconBytes = 256u * 1024u;
    static constexpr int kMaxIconSide = 512;

    // host + kListPath; "" for an empty host.
    static std::string MakeListUrl(std::string_view host);
    // What every instance uses; the composition root installs them.
    static void SetHttpClient(Engine::HttpClient* http);
    static void SetUrlOpener(Engine::UrlOpener* urls);
    static void SetServiceHost(std::string host);
    static void RegisterTemplateComponent();

    // Settings of the page's object; m_Url falls back to the installed host's list address.
    std::string m_Url;
    std::string m_Game;
    // The store channel whose list is wanted; empty: the build's channel. One is required: without any,
    // no list is asked.
    std::string m_Channel;
    Engine::Ref<Engine::RectTransform> RecommendItemTemplate;
    Engine::Ref<Engine::ScrollRect> GameScrollRect;
    int m_timeOut = 10;
    // Hears the game's name before its download page opens.
    std::function<void(const std::string&)> ClickEvent;
    // When set, takes the list instead of the items.
    std::function<void(const std::vector<GameInfo>&)> ShowUI;
    std::map<std::string, std::shared_ptr<const Engine::Sprite>> SpriteCache;

    // One query and fill.
    Engine::Task<> QueryRecommendCorvaleGames();
    // The running list request, if any, never answers.
    void CancelWebRequest();
    bool IsRequesting() const { return m_RequestCancellation != 0; }

    // The picture of an icon reply, or nothing when it is not a PNG or JPEG within kMaxIconSide.
    static std::shared_ptr<const Engine::Sprite> DecodeIcon(const std::string& name, const std::string& bytes);

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FillItem(Engine::GameObject* item, const GameInfo& info);
    void SetIcon(Engine::GameObject* item, const GameInfo& info);
    void OnDownloadClick(const GameInfo& info);

    Engine::HttpClient::RequestId m_RequestCancellation = 0;
};

} // namespace CorvaleRecommend::Runtime
