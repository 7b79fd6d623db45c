#pragma once

#include "engine/core/Object.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizationComponent.h"

#include <string>

namespace Engine {
class Component;
class GameObject;
} // namespace Engine

namespace Corvale::Framework::Runtime {

// The key a localized widget is authored with: the object's path from the scene root without the
// editing canvas "/Canvas (Environment)" and without the leading "/".
std::string GenerateLocalizationKey(const Engine::GameObject& object);

// What the localized widgets share: the key, the service they localize through, and the registration
// that makes them follow language changes. A widget calls Wake from its Awake (the key from its path
// when none is set, registration, a first localization) and Sleep from its OnDestroy. A copy (and an
// assignment) takes the key and the chosen service, never the registration.
class LocalizedWidget : public ILocalizedCom {
public:
    // Empty when the widget wakes: the key generated from its path is taken.
    std::string LocalizationKey;
    Runtime::Language m_SelectDisplayLanguage = Runtime::Language::Unspecified;

    // The service it localizes through; left unset, the live one of the loaded scenes is used.
    void SetLocalizationService(LocalizationComponent* service) { service_ = service; }
    std::string GetLocalizationKey() const override { return LocalizationKey; }

protected:
    LocalizedWidget() = default;
    LocalizedWidget(const LocalizedWidget& other);
    LocalizedWidget& operator=(const LocalizedWidget& other);

    LocalizationComponent* Service() const;
    void Wake(Engine::Component& self);
    void Sleep();

private:
    Engine::Ref<LocalizationComponent> service_;
    Engine::Ref<LocalizationComponent> registeredWith_;
};

} // namespace Corvale::Framework::Runtime
