/*
 * Derives default keys from object paths and ties a widget to a localization service from waking
 * to destruction. Wake settles the key, registers and localizes once; Sleep undoes the
 * registration.
 */
#include "framework/localization/LocalizedWidget.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace Corvale::Framework::Runtime {

std::string GenerateLocalizationKey(const Engine::GameObject& object)
{
    static constexpr std::string_view kEditingCanvas = "/Canvas (Environment)";
    std::string key = object.Path();
    // Searching again from the same position also catches a repeat that moves up after the erase.
    // "/Canvas (Environment)/Panel/Title" becomes "/Panel/Title", and then "Panel/Title" below.
    for (std::size_t at = key.find(kEditingCanvas); at != std::string::npos; at = key.find(kEditingCanvas, at)) {
        key.erase(at, kEditingCanvas.size());
    }
    const std::size_t first = key.find_first_not_of('/');
    return first == std::string::npos ? std::string() : key.substr(first);
}

LocalizedWidget::LocalizedWidget(const LocalizedWidget& other)
    : ILocalizedCom(other), LocalizationKey(other.LocalizationKey), m_SelectDisplayLanguage(other.m_SelectDisplayLanguage),
      service_(other.service_)
{
}

// The target's own registration stays as it is.
LocalizedWidget& LocalizedWidget::operator=(const LocalizedWidget& other)
{
    LocalizationKey = other.LocalizationKey;
    m_SelectDisplayLanguage = other.m_SelectDisplayLanguage;
    service_ = other.service_;
    return *this;
}

LocalizationComponent* LocalizedWidget::Service() const
{
    if (LocalizationComponent* service = service_.Get()) return service;
    return LocalizationComponent::Find();
}

void LocalizedWidget::Wake(Engine::Component& self)
{
    // Comes before the early returns, so the key is filled in even with no app or service. The
    // component must already be on an object.
    if (LocalizationKey.empty()) LocalizationKey = GenerateLocalizationKey(*self.GetGameObject());
    if (!Engine::App::Current()) return;
    LocalizationComponent* service = Service();
    if (!service) return;
    service->RegisterLocalizedCom(this, &self);
    // Remembered because Service() may give a different one by the time Sleep runs.
    registeredWith_ = service;
    DoLocalize();
}

void LocalizedWidget::Sleep()
{
    if (LocalizationComponent* service = registeredWith_.Get()) service->RemoveLocalizedCom(this);
    registeredWith_.Reset();
}

} // namespace Corvale::Framework::Runtime
