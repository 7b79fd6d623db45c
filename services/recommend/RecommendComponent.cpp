/*
 * Fetches a list of games over HTTP when enabled and fills the rows of a scroll list from it. The
 * HTTP client, URL opener and host are shared by all instances through static setters; without a
 * client no request goes out. The query is a coroutine that posts a form, waits for the answer,
 * parses it and either hands the games to ShowUI or fills reused and cloned rows itself. Each row
 * then gets its icon from a cache keyed by game name, or by a download of its own whose header is
 * checked before SDL decodes it.
 */
#include "services/recommend/RecommendComponent.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/Launcher.h"

#include <nlohmann/json.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <utility>

namespace CorvaleRecommend::Runtime {

namespace {

// One set for the whole process. The pointers are borrowed: nothing here deletes them, so whoever
// installs a client or opener must keep it alive or set null first.
struct Installed {
    Engine::HttpClient* http = nullptr;
    Engine::UrlOpener* urls = nullptr;
    std::string host;
    bool notConfiguredTold = false;
};

Installed& Shared()
{
    static Installed installed;
    return installed;
}

const bool kRegistered = (RecommendComponent::RegisterTemplateComponent(), true);

// A missing member and one of another kind both come back as an empty string, so callers cannot
// tell them apart.
std::string StringMember(const nlohmann::json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Each step shifts the earlier bytes up by eight bits: 0x01 0x02 gives 1 * 256 + 2 = 258. More
// than four bytes would push the first ones out of the result.
std::uint32_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// The size a PNG or JPEG says it has, read from its header before anything is decoded; nothing for
// any other kind of file or a header that ends early.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PictureSize(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type.
    // Width therefore sits at 16 and height at 20, and 24 bytes are enough to read both.
    if (n >= 24 && std::equal(kPng, kPng + 8, p) && std::string_view(bytes.data() + 12, 4) == "IHDR")
        return std::make_pair(BigEndian(p + 16, 4), BigEndian(p + 20, 4));
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
    // JPEG: walk the segments to the first start-of-frame.
    std::size_t i = 2;
    // At the top of each pass, i stands on a segment's 0xFF; the marker and the two length bytes
    // after it must also be present.
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return std::nullopt;
        const unsigned char marker = p[i + 1];
        // Extra 0xFF bytes may pad the space before a marker, so step over one and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const std::size_t length = BigEndian(p + i + 2, 2);
        // C4, C8 and CC lie inside the start-of-frame range but do not carry a frame header, so
        // their bytes must not be read as a size.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (i + 9 > n) return std::nullopt;
            // JPEG stores height before width, after the length and a precision byte; the pair is
            // turned round to match the PNG branch.
            return std::make_pair(BigEndian(p + i + 7, 2), BigEndian(p + i + 5, 2));
        }
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        // With i at 2 and a length of 16, the next segment starts at 20.
        if (length < 2) return std::nullopt;
        i += 2 + length;
    }
    return std::nullopt;
}

} // namespace

// Strict about the shape and lenient about the details: a wrong kind of root, code, msg or list
// entry rejects the whole text, while a missing or mistyped text member becomes empty and a tag
// that is not a string is dropped.
std::optional<RecommendData> RecommendData::Parse(std::string_view json)
{
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    RecommendData data;
    if (const auto code = root.find("code"); code != root.end()) {
        if (!code->is_number_integer()) return std::nullopt;
        data.code = code->get<int>();
    }
    const auto msg = root.find("msg");
    // No msg, or a null one, is a valid answer with an empty list.
    if (msg == root.end() || msg->is_null()) return data;
    if (!msg->is_array()) return std::nullopt;
    for (const nlohmann::json& entry : *msg) {
        if (!entry.is_object()) return std::nullopt;
        GameInfo info;
        info.game = StringMember(entry, "game");
        info.downloadURL = StringMember(entry, "downloadURL");
        info.gameIcon = StringMember(entry, "gameIcon");
        info.gameDes = StringMember(entry, "gameDes");
        info.subDes = StringMember(entry, "subDes");
        info.channelRate = StringMember(entry, "channelRate");
        info.channelPlayer = StringMember(entry, "channelPlayer");
        if (const auto tags = entry.find("gameTags"); tags != entry.end() && tags->is_array()) {
            for (const nlohmann::json& tag : *tags)
                if (tag.is_string()) info.gameTags.push_back(tag.get<std::string>());
        }
        data.msg.push_back(std::move(info));
    }
    return data;
}

// Trailing slashes are stripped before kListPath is added, however many there are. An empty host
// gives an empty URL, which the query takes as not configured.
std::string RecommendComponent::MakeListUrl(std::string_view host)
{
    if (host.empty()) return {};
    std::string url(host);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url + kListPath;
}

void RecommendComponent::SetHttpClient(Engine::HttpClient* http)
{
    Shared().http = http;
}

void RecommendComponent::SetUrlOpener(Engine::UrlOpener* urls)
{
    Shared().urls = urls;
}

void RecommendComponent::SetServiceHost(std::string host)
{
    Shared().host = std::move(host);
    // A new host deserves a new notice if the list still cannot be requested.
    Shared().notConfiguredTold = false;
}

void RecommendComponent::RegisterTemplateComponent()
{
    static bool done = false;
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<RecommendComponent>("RecommendComponent", [](auto& f) {
        f.Field("m_Url", &RecommendComponent::m_Url);
        f.Field("m_Game", &RecommendComponent::m_Game);
        f.Field("m_Channel", &RecommendComponent::m_Channel);
        f.Field("RecommendItemTemplate", &RecommendComponent::RecommendItemTemplate);
        f.Field("GameScrollRect", &RecommendComponent::GameScrollRect);
        f.Field("m_timeOut", &RecommendComponent::m_timeOut);
    });
}

// A clone must point at its own template and scroll view; the map turns the copied references into
// their counterparts.
void RecommendComponent::RemapReferences(const Engine::CloneMap& map)
{
    RecommendItemTemplate = map.Map(RecommendItemTemplate);
    GameScrollRect = map.Map(GameScrollRect);
}

void RecommendComponent::OnEnable()
{
    // Each enabling asks for the list afresh. The task reads members after its wait, so it is
    // bound to this component.
    QueryRecommendCorvaleGames().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

void RecommendComponent::OnDisable()
{
    CancelWebRequest();
}

void RecommendComponent::OnDestroy()
{
    CancelWebRequest();
    MonoSingleton::OnDestroy();
}

// Zero means no request is in flight. Resetting the id does more than bookkeeping: it is what ends
// the wait of a query whose request was cancelled.
void RecommendComponent::CancelWebRequest()
{
    if (m_RequestCancellation == 0) return;
    if (Engine::HttpClient* http = Shared().http) http->Cancel(m_RequestCancellation);
    m_RequestCancellation = 0;
}

Engine::Task<> RecommendComponent::QueryRecommendCorvaleGames()
{
    // Only one list request is tracked at a time, so an earlier one is dropped before the new id
    // replaces it.
    CancelWebRequest();
    Installed& shared = Shared();
    const std::string url = m_Url.empty() ? MakeListUrl(shared.host) : m_Url;
    // The page may name its channel; otherwise the list is this build's store channel's.
    const std::string channel = m_Channel.empty() ? Corvale::Framework::Runtime::Launcher::CurrentChannel() : m_Channel;
    if (url.empty() || channel.empty() || shared.http == nullptr) {
        // The page can be enabled many times; the shared flag keeps this to one log line until the
        // host is set again.
        if (!shared.notConfiguredTold) {
            shared.notConfiguredTold = true;
            Engine::Log::Info(std::string("the cross-promotion list is not configured (setting ") + kHostSetting +
                              " and the channel are needed)");
        }
        co_return;
    }
    struct Pending {
        bool done = false;
        Engine::HttpResponse response;
    };
    // Shared with the response callback, so the callback still has somewhere to write if the
    // coroutine has ended first.
    auto pending = std::make_shared<Pending>();
    // A timeout of zero or less falls back to 10 seconds.
    const std::chrono::milliseconds timeout = std::chrono::seconds(m_timeOut > 0 ? m_timeOut : 10);
    const Engine::HttpClient::RequestId id =
        shared.http->PostForm(url, {{"game", m_Game}, {"channel", channel}}, timeout, [pending](Engine::HttpResponse r) {
            pending->response = std::move(r);
            pending->done = true;
        });
    m_RequestCancellation = id;
    Pending* state = pending.get();
    // A cancelled request never answers: the wait ends when another request (or none) took its place.
    auto arrived = Engine::WaitUntil([state, this, id] { return state->done || m_RequestCancellation != id; });
    co_await arrived;
    // The wait ended without an answer, so the field may already hold a newer request's id;
    // returning here keeps it from being zeroed.
    if (!pending->done) co_return;
    m_RequestCancellation = 0;

    const Engine::HttpResponse& response = pending->response;
    if (!response.Ok()) {
        Engine::Log::Info("the cross-promotion list did not come: " +
                          (response.TransportOk() ? "HTTP " + std::to_string(response.status)
                                                  : std::string(Engine::HttpErrorName(response.error))));
        co_return;
    }
    const std::optional<RecommendData> data = RecommendData::Parse(response.body);
    if (!data) {
        Engine::Log::Info("the cross-promotion list is not the JSON it should be");
        co_return;
    }
    // A non-zero code leaves the rows as they are.
    if (data->code != 0) co_return;
    // When ShowUI is set it takes over the display, and the built-in rows are not touched.
    if (ShowUI) {
        ShowUI(data->msg);
        co_return;
    }
    Engine::ScrollRect* scroll = GameScrollRect.Get();
    Engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
    if (content == nullptr) co_return;
    Engine::GameObject* contentObject = content->GetGameObject();
    // Rows are reused by position. With 5 rows and 3 games, rows 0 to 2 are refilled and 3 and 4
    // stay hidden; with 7 games, two more are cloned.
    for (Engine::GameObject* child : contentObject->Children()) child->SetActive(false);
    for (std::size_t i = 0; i < data->msg.size(); ++i) {
        Engine::GameObject* item = contentObject->Child(i);
        if (item == nullptr) {
            Engine::RectTransform* prototype = RecommendItemTemplate.Get();
            if (prototype == nullptr) co_return;
            item = Engine::GameObject::Instantiate(*prototype->GetGameObject(), contentObject);
        }
        item->SetName("RecommendItem_" + std::to_string(i));
        FillItem(item, data->msg[i]);
        item->SetActive(true);
    }
}

// The row may have shown another game before, so each part is set or hidden again here. Paths the
// template lacks are skipped.
void RecommendComponent::FillItem(Engine::GameObject* item, const GameInfo& info)
{
    SetIcon(item, info);
    const auto setText = [item](const char* path, const std::string& text) {
        if (Engine::GameObject* o = item->Find(path))
            if (auto* t = o->GetComponent<Engine::TextGraphic>()) t->SetText(text);
    };
    setText("GroupTxt/Name", info.game);
    setText("GroupTxt/Desc", info.gameDes);
    setText("GroupTxt/ScoreAndDesc/Desc", info.subDes);
    setText("GroupTxt/ScoreAndDesc/ScoreIcon/Score", info.channelRate);

    std::int64_t players = 0;
    const std::string& digits = info.channelPlayer;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), players);
    // Text that is not wholly a number counts as zero: "12000" is shown, while "12k" or an empty
    // string hides the view.
    if (ec != std::errc() || end != digits.data() + digits.size()) players = 0;
    if (Engine::GameObject* view = item->Find("DownAndView/View")) {
        if (players != 0) setText("DownAndView/View", Engine::Format("{0:N0}", players));
        view->SetActive(players != 0);
    }

    if (Engine::GameObject* download = item->Find("Download")) {
        if (auto* button = download->GetComponent<Engine::Button>()) {
            // A reused row still has the listener of its former game, and a tap would run both.
            button->OnClick().RemoveAllListeners();
            Engine::Ref<RecommendComponent> self(this);
            // info is captured by copy because the parsed list goes away when the query ends; the
            // Ref is checked at the tap in case the component is gone.
            button->OnClick().AddListener([self, info] {
                if (RecommendComponent* live = self.Get()) live->OnDownloadClick(info);
            });
        }
    }

    if (Engine::GameObject* tags = item->Find("GroupTxt/Tags")) {
        if (info.gameTags.empty()) {
            tags->SetActive(false);
        } else {
            tags->SetActive(true);
            // Tags follow the same reuse as the rows. The first child doubles as the prototype for
            // further ones, so a container without children shows no tags.
            for (Engine::GameObject* child : tags->Children()) child->SetActive(false);
            for (std::size_t j = 0; j < info.gameTags.size(); ++j) {
                Engine::GameObject* tag = tags->Child(j);
                if (tag == nullptr) {
                    Engine::GameObject* first = tags->Child(0);
                    if (first == nullptr) break;
                    tag = Engine::GameObject::Instantiate(*first, tags);
                    tag->SetName("Tag_" + std::to_string(j));
                }
                if (Engine::GameObject* text = tag->Find("Text"))
                    if (auto* t = text->GetComponent<Engine::TextGraphic>()) t->SetText(info.gameTags[j]);
                tag->SetActive(true);
            }
        }
    }
}

void RecommendComponent::SetIcon(Engine::GameObject* item, const GameInfo& info)
{
    Engine::GameObject* iconObject = item->Find("Icon");
    Engine::Image* icon = iconObject != nullptr ? iconObject->GetComponent<Engine::Image>() : nullptr;
    Engine::GameObject* load = item->Find("Load");
    if (icon == nullptr) return;
    // The image stays off until a sprite is set, so a reused row does not show its former picture.
    icon->SetEnabled(false);
    if (const auto cached = SpriteCache.find(info.game); cached != SpriteCache.end()) {
        icon->SetSprite(cached->second);
        icon->SetEnabled(true);
        if (load != nullptr) load->SetActive(false);
        return;
    }
    if (load != nullptr) load->SetActive(true);
    Engine::HttpClient* http = Shared().http;
    if (http == nullptr || info.gameIcon.empty()) {
        if (load != nullptr) load->SetActive(false);
        return;
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = info.gameIcon;
    request.timeout = std::chrono::seconds(m_timeOut > 0 ? m_timeOut : 10);
    // Caps the download itself; DecodeIcon checks the same limit again on the bytes it is given.
    request.maxResponseBytes = kMaxIconBytes;
    // The answer can come after the page, the row or its widgets are destroyed, so the callback
    // holds Refs and looks each one up before use.
    Engine::Ref<RecommendComponent> self(this);
    Engine::Ref<Engine::Image> iconRef(icon);
    Engine::Ref<Engine::GameObject> loadRef(load);
    const std::string game = info.game;
    http->Send(std::move(request), [self, iconRef, loadRef, game](Engine::HttpResponse response) {
        RecommendComponent* live = self.Get();
        if (live == nullptr) return;
        std::shared_ptr<const Engine::Sprite> sprite;
        if (response.Ok()) sprite = DecodeIcon("RecommendIcon_" + game, response.body);
        if (!sprite) {
            // A game without its picture shows the item's empty icon frame rather than a loading mark
            // that never ends.
            Engine::Log::Info("the icon of a recommended game could not be used");
            if (Engine::GameObject* l = loadRef.Get()) l->SetActive(false);
            return;
        }
        // emplace keeps a sprite already stored under this name, so when two downloads for one
        // game finish, both images share the first.
        const auto [kept, inserted] = live->SpriteCache.emplace(game, sprite);
        (void)inserted;
        if (Engine::Image* image = iconRef.Get()) {
            image->SetSprite(kept->second);
            image->SetEnabled(true);
            if (Engine::GameObject* l = loadRef.Get()) l->SetActive(false);
        }
    });
}

// Returns null for anything it cannot use. Byte count and header size are checked before decoding,
// so a small file that claims a huge picture is refused before memory is spent on its pixels.
std::shared_ptr<const Engine::Sprite> RecommendComponent::DecodeIcon(const std::string& name, const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > kMaxIconBytes) return nullptr;
    const auto size = PictureSize(bytes);
    if (!size || size->first == 0 || size->second == 0 || size->first > static_cast<std::uint32_t>(kMaxIconSide) ||
        size->second > static_cast<std::uint32_t>(kMaxIconSide))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    // The 1 has SDL_image close rw, on failure too, so it must not be closed again here. The
    // stream reads from bytes without copying them.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Compared before loaded is freed, since its width and height are gone afterwards.
    const bool asHeaderSaid = loaded->w == static_cast<int>(size->first) && loaded->h == static_cast<int>(size->second);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return nullptr;
    // The limits were checked against the header, so a picture decoded to another size has not
    // passed them.
    if (!asHeaderSaid) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    return std::make_shared<Engine::Sprite>(name, converted);
}

void RecommendComponent::OnDownloadClick(const GameInfo& info)
{
    // The listener hears of the tap first, even when no opener is installed.
    if (ClickEvent) ClickEvent(info.game);
    Engine::UrlOpener* urls = Shared().urls;
    if (urls == nullptr) return;
    // The opener itself takes only absolute http and https addresses.
    urls->Open(info.downloadURL);
}

} // namespace CorvaleRecommend::Runtime
