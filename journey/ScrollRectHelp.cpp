/*
 * Stacks items down a scroll view's content, grows the content to hold them, and fits a text's
 * frame to its wrapped height. A ContentGrowth component on the content keeps the running tween
 * and its aim between calls, so overlapping calls agree on one height.
 */
#include "journey/ScrollRectHelp.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/TextGraphic.h"

#include <algorithm>

namespace Halvek {

void ScrollRectHelp::SetSizeOf(Engine::RectTransform* rect, const std::vector<Engine::RectTransform*>& items,
                               const ScrollRectPara& para)
{
    float y = para.Top;
    for (Engine::RectTransform* item : items) {
        if (item == nullptr) continue;
        // Offsets count down from the top, hence the minus. With Top 10, Space 5, Bottom 20 and
        // heights 100 and 50, the items sit at -10 and -115, y ends at 170 and the content needs
        // 190.
        item->SetAnchoredPosition({0.f, -y});
        y += item->RectSize().y + para.Space;
    }
    if (rect == nullptr || rect->GetGameObject() == nullptr) return;

    auto* growth = rect->GetGameObject()->GetComponent<ContentGrowth>();
    if (growth == nullptr) growth = rect->GetGameObject()->AddComponent<ContentGrowth>();
    const float current = rect->RectSize().y;
    // The tallest of three wins: at 300 and growing to 500, a new need of 400 still aims at 500.
    const float aim = std::max({current, growth->tween.IsValid() ? growth->target : 0.f, y + para.Bottom});
    growth->target = aim;
    growth->tween.Kill();
    if (aim <= current) return;
    if (!para.HasAni) {
        rect->SetSizeWithCurrentAnchors(1, aim);
        return;
    }
    growth->tween = Engine::Tween::Create(rect);
    growth->tween.To([rect] { return rect->RectSize().y; }, [rect](const float& h) { rect->SetSizeWithCurrentAnchors(1, h); },
                     aim, kGrowTime);
}

void ScrollRectHelp::SetTextRimByInfo(Engine::RectTransform* trans, Engine::TextGraphic* tex, const std::string& info, float top,
                                      float bottom)
{
    float height = 0.f;
    if (tex != nullptr) {
        tex->SetText(info);
        // Measured after SetText, as the height depends on the new text.
        height = tex->PreferredHeightForWidth(kRichTextWidth);
        if (Engine::RectTransform* own = tex->Transform()) own->SetSizeWithCurrentAnchors(1, height);
    }
    if (trans != nullptr) trans->SetSizeWithCurrentAnchors(1, height + top + bottom);
}

} // namespace Halvek
