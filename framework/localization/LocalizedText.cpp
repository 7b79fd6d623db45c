/*
 * Puts the service's text for the key on the label, then picks a font size for the current
 * language.
 */
#include "framework/localization/LocalizedText.h"

namespace Corvale::Framework::Runtime {

void LocalizedText::Awake()
{
    // Must precede Wake, whose first localization may already change fontSize.
    m_OriginalTextData = {Runtime::Language::Unspecified, true, fontSize};
    Wake(*this);
}

void LocalizedText::DoLocalize()
{
    if (!EnableText) return;
    LocalizationComponent* service = Service();
    if (!service) return;
    SetText(service->GS(LocalizationKey));
    // Languages without a record fall back to the original size.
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
