#pragma once

#include "engine/core/Format.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/io/Gzip.h"
#include "framework/singleton/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {

// Helpers shared by the framework and the game, grouped the way callers name them
// (RuntimeUtilities::Zip::Compress, RuntimeUtilities::Random::GetRandom, ...).
namespace RuntimeUtilities {

// An empty behaviour that hosts the routines of one key.
class CoroutineHelper final : public Engine::ComponentOf<CoroutineHelper> {
public:
    std::string TypeName() const override { return "CoroutineHelper"; }
};

// Hosts for main-thread routines. A routine is a task bound to its host's object: stopping a host
// drops its suspended routines, and stopping one host never touches another. The class is itself the
// default host (found or created as a singleton); keyed hosts are child objects named after the key.
class Coroutine final : public MonoSingleton<Coroutine> {
public:
    // Binds the routine to the default host (an empty key) or to the key's host, made on first use.
    static Engine::Task<> Run(Engine::Task<> routine);
    static Engine::Task<> Run(std::string_view key, Engine::Task<> routine);
    static void StopAll();
    // Only when the key's host exists.
    static void StopAll(std::string_view key);
    // The default host and every keyed host.
    static void StopAllCo();

    // The key's host object, or null when none was made.
    static Engine::GameObject* HostOf(std::string_view key);

    static Engine::Task<> NextFrameMethod(std::function<void()> action);
    // At once when waitFrame is 0 or less.
    static Engine::Task<> DelayFrameMethod(int waitFrame, std::function<void()> action);
    // waitSecond one-second waits of scaled time.
    static Engine::Task<> DelaySecondMethod(int waitSecond, std::function<void()> action);
    // One wait of waitSecond seconds of scaled time.
    static Engine::Task<> DelaySecondMethod(float waitSecond, std::function<void()> action);

private:
    static Engine::GameObject* Host(std::string_view key);
    static inline std::map<std::string, Engine::Ref<CoroutineHelper>, std::less<>> Dictionary;
};

// One shared wait: seconds of scaled or of real time.
struct WaitSpec {
    float seconds = 0.f;
    bool realtime = false;
    Engine::Detail::DelayAwaiter operator co_await() const
    {
        return realtime ? Engine::DelayRealtime(seconds) : Engine::Delay(seconds);
    }
};

// The shared waits, by name. `co_await WaitFor::Second_1;` waits one second of scaled time.
struct WaitFor {
    using Wait = WaitSpec;

    static constexpr Wait Second_60{60.f}, Second_10{10.f}, Second_5{5.f}, Second_3{3.f}, Second_2_5{2.5f}, Second_2{2.f},
        Second_1_5{1.5f}, Second_1{1.f}, Second_0_8{0.8f}, Second_0_5{0.5f}, Second_0_4{0.4f}, Second_0_3{0.3f}, Second_0_2{0.2f},
        Second_0_1_5{0.15f}, Second_0_1{0.1f}, Second_0_0_5{0.05f};
    static constexpr Wait RealtimeSecond_3{3.f, true}, RealtimeSecond_2{2.f, true}, RealtimeSecond_1{1.f, true},
        RealtimeSecond_0_5{0.5f, true}, RealtimeSecond_0_1{0.1f, true}, RealtimeSecond_0_0_5{0.05f, true},
        RealtimeSecond_0_0_3{0.03f, true};
    static Engine::Detail::EndOfFrameAwaiter EndOfFrame() { return Engine::EndOfFrame(); }

    enum class WaitForSelector : int {
        Second_0_0_5,
        Second_0_1,
        Second_0_1_5,
        Second_0_2,
        Second_0_3,
        Second_0_4,
        Second_0_5,
        Second_1,
        Sceond_1_5,
        Second_2,
        Second_2_5,
        Second_3,
        Second_5,
        Second_10,
        Second_0_0_5_r,
        Second_0_1_r,
        Second_0_5_r,
        Second_1_r,
        Second_2_r,
        Second_3_r,
    };
    // The wait a selector names; nullopt for a value outside the twenty.
    static std::optional<Wait> Select(WaitForSelector selector);
};

// The engine's JSON text of an object: any type nlohmann can convert (to_json/from_json).
struct Json {
    template <class T>
    static std::string ToJson(const T& obj)
    {
        return nlohmann::json(obj).dump();
    }
    // nullopt, logged, for text that is no JSON or does not fit T.
    template <class T>
    static std::optional<T> ToObject(std::string_view json)
    {
        try {
            auto parsed = Engine::ParseJson<nlohmann::json>(json);
            if (!parsed.ok()) {
                LogBadJson(parsed.error().message);
                return std::nullopt;
            }
            return parsed.value().get<T>();
        } catch (const std::exception& e) {
            LogBadJson(e.what());
            return std::nullopt;
        }
    }
    static void LogBadJson(std::string_view what);
};

struct Path {
    // The app's private files directory, without a trailing separator; logged on every call.
    static std::filesystem::path GetProtectPath();
    // Points the private directory elsewhere (the launcher's --data-dir, a temporary folder in tests);
    // an empty path goes back to the default.
    static void SetProtectPath(std::filesystem::path path);
};

// The shared random source, seeded from the local time at start unless the run's seed is fixed; tests
// reseed it.
struct Random {
    static void SetSeed(std::uint32_t seed);
    // [0, maxValue); a negative maximum is logged and gives 0.
    static int GetRandom(int maxValue);
    // [minValue, maxValue); minValue when they are equal, and (logged) when minValue is the larger.
    static int GetRandom(int minValue, int maxValue);
    static Engine::Random& Source();
};

struct Text {
    // .NET composite formatting ("{0}", "{1:F1}"); a bad format throws Engine::FormatError.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args)
    {
        return Engine::Format(format, args...);
    }
    // Mobile numbers (two generations of the pattern) and identity numbers of 18 and 15 characters.
    static const std::regex& regex2();
    static const std::regex& regex1();
    static const std::regex& regex_18();
    static const std::regex& regex_15();
};

struct Zip {
    // Saves never need more than this once inflated; a stream that would grow past it is refused.
    static constexpr std::size_t kMaxDecompressedBytes = 64u << 20;

    static bool IsGZipHeader(std::span<const std::uint8_t> arr);
    static Engine::Result<std::vector<std::uint8_t>> Compress(std::span<const std::uint8_t> uncompressed);
    static Engine::Task<Engine::Result<std::vector<std::uint8_t>>> CompressAsync(std::vector<std::uint8_t> uncompressed);
    // A damaged stream comes back as an error, never as a crash.
    static Engine::Result<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> compressed,
                                                                std::size_t maxOutput = kMaxDecompressedBytes);
};

} // namespace RuntimeUtilities

} // namespace Corvale::Framework::Runtime
