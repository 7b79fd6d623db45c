/*
 * Looks up the image beside it each time it is needed and hands it the sprite the service finds
 * for the key.
 */
#include "framework/localization/LocalizedImage.h"

#include "engine/core/GameObject.h"

namespace Corvale::Framework::Runtime {

Engine::Image* LocalizedImage::TargetImage() const
{
    return GetGameObject() ? GetGameObject()->GetComponent<Engine::Image>() : nullptr;
}

void LocalizedImage::Awake()
{
    if (Engine::Image* image = TargetImage()) m_OriginalImageData.Color = image->color;
    Wake(*this);
}

// While disabled, or without an image or service, the image keeps the sprite it has.
void LocalizedImage::DoLocalize()
{
    if (!EnableImage) return;
    Engine::Image* image = TargetImage();
    LocalizationComponent* service = Service();
    if (!image || !service) return;
    image->SetSprite(service->GS(LocalizationKey));
}

} // namespace Corvale::Framework::Runtime
