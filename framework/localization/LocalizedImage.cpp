#include "framework/localization/LocalizedImage.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "framework/localization/LocalizedText.h"

namespace Corvale::Framework::Runtime {

LocalizedImage::LocalizedImage(const LocalizedImage& other)
    : Engine::ComponentOf<LocalizedImage>(other), ILocalizedCom(other), EnableImage(other.EnableImage),
      LocalizationKey(other.LocalizationKey), m_SelectDisplayLanguage(other.m_SelectDisplayLanguage),
      LocalizationData(other.LocalizationData), m_OriginalImageData(other.m_OriginalImageData), service_(other.service_)
{
}

Engine::Image* LocalizedImage::TargetImage() const
{
    return GetGameObject() ? GetGameObject()->GetComponent<Engine::Image>() : nullptr;
}

LocalizationComponent* LocalizedImage::Service() const
{
    if (LocalizationComponent* service = service_.Get()) return service;
    return LocalizationComponent::Find();
}

void LocalizedImage::Awake()
{
    if (Engine::Image* image = TargetImage()) m_OriginalImageData.Color = image->color;
    if (LocalizationKey.empty()) LocalizationKey = GenerateLocalizationKey(*GetGameObject());
    if (!Engine::App::Current()) return;
    LocalizationComponent* service = Service();
    if (!service) return;
    service->RegisterLocalizedCom(this, this);
    registeredWith_ = service;
    DoLocalize();
}

void LocalizedImage::OnDestroy()
{
    if (LocalizationComponent* service = registeredWith_.Get()) service->RemoveLocalizedCom(this);
    registeredWith_.Reset();
}

void LocalizedImage::DoLocalize()
{
    if (!EnableImage) return;
    Engine::Image* image = TargetImage();
    LocalizationComponent* service = Service();
    if (!image || !service) return;
    image->SetSprite(service->GS(LocalizationKey));
}

} // namespace Corvale::Framework::Runtime
