#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace Engine {
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// How a stack of items is laid out in a scroll view's content: the room above the first, between two
// and below the last, and whether the content grows smoothly.
struct ScrollRectPara {
    ScrollRectPara(float top, float space, float bottom) : Top(top), Space(space), Bottom(bottom) {}

    float Top;
    float Space;
    float Bottom;
    bool HasAni = true;

    ScrollRectPara& SetHasAni(bool hasAni)
    {
        HasAni = hasAni;
        return *this;
    }
};

// The layout steps of the card view.
class ScrollRectHelp {
public:
    static constexpr float kGrowTime = 0.3f;
    static constexpr float kRichTextWidth = 700.f;

    // Stacks the items from the top of `rect` (missing ones skipped) and makes `rect` tall enough for
    // them; it never gets shorter here.
    template <class T>
    static void SetSize(Engine::RectTransform* rect, const std::vector<T*>& items, const ScrollRectPara& para)
    {
        std::vector<Engine::RectTransform*> rects;
        rects.reserve(items.size());
        for (T* item : items) rects.push_back(item != nullptr ? item->Transform() : nullptr);
        SetSizeOf(rect, rects, para);
    }
    static void SetSizeOf(Engine::RectTransform* rect, const std::vector<Engine::RectTransform*>& items,
                          const ScrollRectPara& para);
    // Sets the text and makes `trans` as high as the text at the rich-text width plus `top` and `bottom`.
    static void SetTextRimByInfo(Engine::RectTransform* trans, Engine::TextGraphic* tex, const std::string& info, float top,
                                 float bottom);
};

// The height a content is growing to, so that a second growth never aims lower than a first one that is
// still running.
class ContentGrowth final : public Engine::ComponentOf<ContentGrowth> {
public:
    std::string TypeName() const override { return "ContentGrowth"; }

    float target = 0.f;
    Engine::Tween tween;
};

} // namespace Halvek
