#include "framework/localization/LocalizedText.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"

namespace Corvale::Framework::Runtime {

std::string GenerateLocalizationKey(const Engine::GameObject& object)
{
    static constexpr std::string_view kEditingCanvas = "/Canvas (Environment)";
    std::string key = object.Path();
    for (std::size_t at = key.find(kEditingCanvas); at != std::string::npos; at = key.find(kEditingCanvas, at)) {
        key.erase(at, kEditingCanvas.size());
    }
    const std::size_t first = key.find_first_not_of('/');
    return first == std::string::npos ? std::string() : key.substr(first);
}

LocalizedText::LocalizedText(const LocalizedText& other)
    : Engine::ComponentOf<LocalizedText, Engine::TextGraphic>(other), ILocalizedCom(other), EnableText(other.EnableText),
      LocalizationKey(other.LocalizationKey), m_SelectDisplayLanguage(other.m_SelectDisplayLanguage),
      LocalizationData(other.LocalizationData), richText(other.richText), m_OriginalTextData(other.m_OriginalTextData),
      service_(other.service_)
{
}

LocalizationComponent* LocalizedText::Service() const
{
    if (LocalizationComponent* service = service_.Get()) return service;
    return LocalizationComponent::Find();
}

void LocalizedText::Awake()
{
    m_OriginalTextData = {Runtime::Language::Unspecified, true, fontSize};
    if (LocalizationKey.empty()) LocalizationKey = GenerateLocalizationKey(*GetGameObject());
    if (!Engine::App::Current()) return;
    LocalizationComponent* service = Service();
    if (!service) return;
    service->RegisterLocalizedCom(this, this);
    registeredWith_ = service;
    DoLocalize();
}

void LocalizedText::OnDestroy()
{
    if (LocalizationComponent* service = registeredWith_.Get()) service->RemoveLocalizedCom(this);
    registeredWith_.Reset();
}

void LocalizedText::DoLocalize()
{
    if (!EnableText) return;
    LocalizationComponent* service = Service();
    if (!service) return;
    SetText(service->GS(LocalizationKey));
    const TextData* chosen = &m_OriginalTextData;
    for (const TextData& data : LocalizationData) {
        if (data.Language == service->Language()) {
            chosen = &data;
            break;
        }
    }
    if (chosen->EnableFontSize) SetFontSize(chosen->FontSize);
}

} // namespace Corvale::Framework::Runtime
