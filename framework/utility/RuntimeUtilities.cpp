/*
 * Implements the shared helpers for hosted routines, named waits, the data path, random numbers,
 * text patterns and gzip. Routines are bound to a host object when they are run, and stopping
 * cancels whatever the scheduler holds for that object, so binding and cancelling must agree on
 * the same host. The path override, the random source and the patterns are function-local statics,
 * created on first use and then shared by every caller.
 */
#include "framework/utility/RuntimeUtilities.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/launch/LaunchOptions.h"

#include <utility>

namespace Corvale::Framework::Runtime::RuntimeUtilities {

namespace {

// Empty means that no override is set. Returned by reference so that SetProtectPath can write it
// and GetProtectPath read it.
std::filesystem::path& ProtectPathOverride()
{
    static std::filesystem::path path;
    return path;
}

void CancelHost(Engine::GameObject* host)
{
    Engine::Scheduler* scheduler = Engine::Scheduler::Current();
    if (host && scheduler) scheduler->CancelOwnedBy(host);
}

} // namespace

// --- Coroutine

Engine::GameObject* Coroutine::Host(std::string_view key)
{
    Coroutine* root = Instance();
    if (!root) return nullptr;
    if (key.empty()) return root->GetGameObject();
    auto it = Dictionary.find(key);
    // An entry whose helper is gone is not reused: control falls through, and the new host
    // replaces it under the same key.
    if (it != Dictionary.end() && it->second) return it->second->GetGameObject();
    Engine::GameObject* object = Engine::GameObject::Create(std::string(key), root->GetGameObject());
    Dictionary[std::string(key)] = object->AddComponent<CoroutineHelper>();
    return object;
}

// Looks up without creating, unlike Host, so stopping a key that was never used leaves no new
// object behind. HasInstance is asked before Instance for the same reason.
Engine::GameObject* Coroutine::HostOf(std::string_view key)
{
    if (key.empty()) return HasInstance() ? Instance()->GetGameObject() : nullptr;
    auto it = Dictionary.find(key);
    return it != Dictionary.end() && it->second ? it->second->GetGameObject() : nullptr;
}

Engine::Task<> Coroutine::Run(Engine::Task<> routine)
{
    return Run({}, std::move(routine));
}

Engine::Task<> Coroutine::Run(std::string_view key, Engine::Task<> routine)
{
    // Without a host the routine is returned unbound, and then none of the StopAll calls reaches
    // it. Either way the caller receives the task back and decides whether to await or forget it.
    if (Engine::GameObject* host = Host(key)) routine.BindTo(Engine::Ref<Engine::Object>(host));
    return routine;
}

void Coroutine::StopAll()
{
    if (HasInstance()) CancelHost(Instance()->GetGameObject());
}

void Coroutine::StopAll(std::string_view key)
{
    if (key.empty()) {
        StopAll();
        return;
    }
    CancelHost(HostOf(key));
}

// The hosts stay in Dictionary after their routines are cancelled, so later runs under the same
// keys use them again.
void Coroutine::StopAllCo()
{
    StopAll();
    for (auto& [key, helper] : Dictionary) {
        if (helper) CancelHost(helper->GetGameObject());
    }
}

// An empty action is allowed here and in the delay methods below; the task is then a plain wait.
Engine::Task<> Coroutine::NextFrameMethod(std::function<void()> action)
{
    co_await Engine::NextFrame();
    if (action) action();
}

Engine::Task<> Coroutine::DelayFrameMethod(int waitFrame, std::function<void()> action)
{
    co_await Engine::DelayFrame(waitFrame);
    if (action) action();
}

Engine::Task<> Coroutine::DelaySecondMethod(int waitSecond, std::function<void()> action)
{
    // A waitSecond of 3 makes three waits in a row; 0 or less skips the loop, and the action runs
    // without a wait.
    for (int i = 0; i < waitSecond; ++i) co_await WaitFor::Second_1;
    if (action) action();
}

Engine::Task<> Coroutine::DelaySecondMethod(float waitSecond, std::function<void()> action)
{
    co_await Engine::Delay(waitSecond);
    if (action) action();
}

// --- WaitFor

std::optional<WaitFor::Wait> WaitFor::Select(WaitForSelector selector)
{
    // The order must match WaitForSelector, because the enum value is the index: Second_1 is 7 and
    // table[7] is the one-second wait. A new selector needs its entry at the same position in both
    // lists.
    static constexpr Wait table[] = {
        Second_0_0_5,       Second_0_1,         Second_0_1_5,     Second_0_2,       Second_0_3,
        Second_0_4,         Second_0_5,         Second_1,         Second_1_5,       Second_2,
        Second_2_5,         Second_3,           Second_5,         Second_10,        RealtimeSecond_0_0_5,
        RealtimeSecond_0_1, RealtimeSecond_0_5, RealtimeSecond_1, RealtimeSecond_2, RealtimeSecond_3,
    };
    const int index = static_cast<int>(selector);
    if (index < 0 || index >= static_cast<int>(std::size(table))) return std::nullopt;
    return table[index];
}

// --- Json

void Json::LogBadJson(std::string_view what)
{
    Engine::Log::Warning("JSON 无法读取: " + std::string(what));
}

// --- Path

std::filesystem::path Path::GetProtectPath()
{
    // The override is read on each call, so a change takes effect at once. Normalising works on
    // the text alone and does not touch the disk; "/data/app/" becomes "/data/app", while a lone
    // "/" is kept by the size check.
    std::filesystem::path path = ProtectPathOverride();
    if (path.empty()) path = Engine::ResolveDataDir(Engine::LaunchOptions{});
    // The platform's canonical form has no trailing separator; callers append "/Save/" themselves.
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    Engine::Log::Info("path : " + text);
    return text;
}

void Path::SetProtectPath(std::filesystem::path path)
{
    ProtectPathOverride() = std::move(path);
}

// --- Random

Engine::Random& Random::Source()
{
    // Made at start, before a run's seed can be fixed: a fixed seed reseeds it (GameRandom::SeedRun).
    static Engine::Random source;
    return source;
}

void Random::SetSeed(std::uint32_t seed)
{
    Source().SetSeed(seed);
}

int Random::GetRandom(int maxValue)
{
    if (maxValue < 0) {
        Engine::Log::Warning(Engine::Format("GetRandom 的上限不能为负数: {0}", maxValue));
        return 0;
    }
    return Source().Range(0, maxValue);
}

int Random::GetRandom(int minValue, int maxValue)
{
    // Equal bounds pass this check and go on to Range; only a reversed pair is logged and answered
    // here.
    if (minValue > maxValue) {
        Engine::Log::Warning(Engine::Format("GetRandom 的下限大于上限: {0} > {1}", minValue, maxValue));
        return minValue;
    }
    return Source().Range(minValue, maxValue);
}

// --- Text

const std::regex& Text::regex2()
{
    // Every alternative is a three-digit prefix followed by eight digits, so a match is exactly
    // eleven characters long.
    static const std::regex r(R"(^(13[0-9]|14[01456879]|15[0-35-9]|16[2567]|17[0-8]|18[0-9]|19[0-35-9])\d{8}$)");
    return r;
}

const std::regex& Text::regex1()
{
    static const std::regex r(R"(^((13[0-9])|(14[5,7])|(15[0-3,5-9])|(17[0,3,5-8])|(18[0-9])|166|198|199|(147))\d{8}$)");
    return r;
}

const std::regex& Text::regex_18()
{
    // The groups add up to 18 characters: 2 + 4 for the first six digits, 4 for the year, 2 for
    // the month, 2 for the day, 3 more digits and a last digit or X. regex_15 has a two-digit year
    // and no last character.
    static const std::regex r(
        R"(^([1-6][1-9]|50)\d{4}(18|19|20)\d{2}((0[1-9])|10|11|12)(([0-2][1-9])|10|20|30|31)\d{3}[0-9Xx]$)");
    return r;
}

const std::regex& Text::regex_15()
{
    static const std::regex r(R"(^([1-6][1-9]|50)\d{4}\d{2}((0[1-9])|10|11|12)(([0-2][1-9])|10|20|30|31)\d{3}$)");
    return r;
}

// --- Zip

bool Zip::IsGZipHeader(std::span<const std::uint8_t> arr)
{
    return Engine::Gzip::IsGzipHeader(arr);
}

Engine::Result<std::vector<std::uint8_t>> Zip::Compress(std::span<const std::uint8_t> uncompressed)
{
    return Engine::Gzip::Compress(uncompressed, 1);
}

// Takes the bytes by value so that the coroutine owns them for as long as it lives; a span could
// outlive its buffer. There is no suspension inside, so the compression runs in one go on the
// thread that runs the task.
Engine::Task<Engine::Result<std::vector<std::uint8_t>>> Zip::CompressAsync(std::vector<std::uint8_t> uncompressed)
{
    co_return Compress(uncompressed);
}

Engine::Result<std::vector<std::uint8_t>> Zip::Decompress(std::span<const std::uint8_t> compressed, std::size_t maxOutput)
{
    return Engine::Gzip::Decompress(compressed, maxOutput);
}

} // namespace Corvale::Framework::Runtime::RuntimeUtilities
