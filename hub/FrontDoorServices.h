#pragma once

namespace Engine {
class Preferences;
class PublisherSdk;
class Settings;
class UrlOpener;
} // namespace Engine

namespace Halvek::Config {
class CorvaleVersionRuntime;
}

namespace Halvek {

// What the title scene and the begin page need of the platform, handed over by the composition root
// before the first frame: the publisher SDK, the browser, the remote version check, the preference
// store and the local settings. The holder owns none of
// them. Asking for one that was not handed over logs a warning naming it (once per service until the
// next Install) and gives null, so a screen built without it says so instead of failing silently.
class FrontDoorServices {
public:
    struct Set {
        Engine::PublisherSdk* publisher = nullptr;
        Engine::UrlOpener* urls = nullptr;
        Config::CorvaleVersionRuntime* version = nullptr;
        Engine::Preferences* preferences = nullptr;
        const Engine::Settings* settings = nullptr;
    };

    // Replaces everything held; Install({}) forgets it all (teardown).
    static void Install(Set services);

    static Engine::PublisherSdk* Publisher();
    static Engine::UrlOpener* Urls();
    static Config::CorvaleVersionRuntime* Version();
    static Engine::Preferences* Preferences();
    static const Engine::Settings* Settings();
};

} // namespace Halvek
