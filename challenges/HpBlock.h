#pragma once

#include "framework/ui/UIRoot.h"

namespace Engine {
class Image;
}

namespace Halvek {

// One unit of a block-drawn HP row (template "HpBlock"): full or empty, and a fading flash when hit.
// A defence block is tinted and empties itself when hit; an HP block leaves that to its owner.
class HpBlock final : public Engine::ComponentOf<HpBlock, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "HpBlock";
    static constexpr const char* kDefenceColor = "#81D0FF";
    static constexpr float kHurtFadeDura = 0.5f;

    void Init(bool isDef);
    void Refresh(bool state);
    void HurtAni();

    bool IsFull = true;
    bool IsDefence() const { return isDefence; }
    std::string TypeName() const override { return "HpBlock"; }

private:
    Engine::Image* hurtImg = nullptr;
    Engine::Image* curImg = nullptr;
    bool isDefence = false;
};

} // namespace Halvek
