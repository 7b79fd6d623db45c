#pragma once

#include "framework/ui/UIGroupOf.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Halvek {

class AstrologyPanel;

// One star of the astrology screen's reading: the main star or an auxiliary star, with its name and
// what it means. Opened with a boxed star id, it takes that star; told at creation with a boxed true
// that it is the main star.
class StarUI final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<AstrologyPanel> {
public:
    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // The main star's record (`CurId`): its name, and what a main star of its kind governs.
    void ShowMainStar();
    // The auxiliary star's record (`CurId`): its name, and its distance read as auspicious or not.
    void ShowAuxStar(int distance, bool auspicious);

    bool IsMainStar() const { return _isMainStar; }

    int CurId = 0;

private:
    Engine::Image* _icon = nullptr;
    Engine::Text* _info = nullptr;
    Engine::Text* _name = nullptr;
    bool _isMainStar = false;
};

} // namespace Halvek
