/*
 * Swaps widgets on one object by adding, copying and destroying components in place. A text
 * changes its component type, so its look is copied across before the old component is destroyed;
 * an image keeps its component and only gains or loses a companion. Going back drops the key and
 * the per-language records, because they are not copied to the plain widget.
 */
#include "framework/localization/LocalizationConverters.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/localization/LocalizedImage.h"
#include "framework/localization/LocalizedText.h"

namespace Corvale::Framework::Runtime {

namespace {

// Serves both directions, so a field named here must exist under the same name on both text types.
// A field not listed is left at the new component's own value after a swap.
template <class To, class From>
void CopyTextLook(const From& from, To& to)
{
    to.text = from.text;
    to.fontSize = from.fontSize;
    to.bold = from.bold;
    to.alignment = from.alignment;
    to.lineSpacing = from.lineSpacing;
    to.horizontalOverflow = from.horizontalOverflow;
    to.verticalOverflow = from.verticalOverflow;
    to.color = from.color;
    to.raycastTarget = from.raycastTarget;
    to.richText = from.richText;
}

} // namespace

LocalizedText* ConvertToLocalizedText::Convert(Engine::GameObject& object)
{
    Engine::Text* plain = object.GetComponent<Engine::Text>();
    if (!plain) return nullptr;
    auto* localized = object.AddComponent<LocalizedText>();
    CopyTextLook(*plain, *localized);
    // Taken from the plain text after the copy, so the fallback size is the authored one, whatever
    // the new component held when it was added.
    localized->m_OriginalTextData = {Runtime::Language::Unspecified, true, plain->fontSize};
    localized->LocalizationKey = GenerateLocalizationKey(object);
    Engine::GameObject::Destroy(plain);
    return localized;
}

bool ConvertToLocalizedText::AntiConvert(Engine::GameObject& object)
{
    auto* localized = object.GetComponent<LocalizedText>();
    if (!localized) return false;
    auto* plain = object.AddComponent<Engine::Text>();
    CopyTextLook(*localized, *plain);
    Engine::GameObject::Destroy(localized);
    return true;
}

LocalizedImage* ConvertToLocalizedImage::Convert(Engine::GameObject& object)
{
    auto* image = object.GetComponent<Engine::Image>();
    if (!image) return nullptr;
    auto* localized = object.GetComponent<LocalizedImage>();
    // A companion already present is reused, so converting twice does not stack two, but its key
    // is still overwritten.
    if (!localized) localized = object.AddComponent<LocalizedImage>();
    localized->LocalizationKey = GenerateLocalizationKey(object);
    image->SetNativeSize();
    return localized;
}

bool ConvertToLocalizedImage::AntiConvert(Engine::GameObject& object)
{
    auto* image = object.GetComponent<Engine::Image>();
    auto* localized = object.GetComponent<LocalizedImage>();
    if (!image || !localized) return false;
    Engine::GameObject::Destroy(localized);
    image->SetNativeSize();
    return true;
}

} // namespace Corvale::Framework::Runtime
