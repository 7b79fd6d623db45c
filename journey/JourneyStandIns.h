#pragma once

#include "framework/ui/UIFormRoot.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Halvek {

// What a stand-in offers: a title, a notice saying what comes later, and up to three outcomes.
struct OutcomePara {
    struct Outcome {
        std::string label;
        std::function<void()> action;
    };
    std::string title;
    std::string notice;
    std::vector<Outcome> outcomes;
};

// Stands in for a screen or a story step of the journey that comes in a later version: it says so
// plainly and offers the outcomes the journey waits for. A tap closes the panel, then runs its outcome
// once. All share one template.
class OutcomeStandInPanel : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "OutcomeStandInPanel";
    static constexpr std::size_t kMaxOutcomes = 3;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    const OutcomePara& Shown() const { return para_; }

protected:
    // What the panel offers when it is opened without a bag.
    virtual OutcomePara DefaultPara() const { return {}; }
    // What the panel offers for what it was opened with: the bag given, else the default.
    virtual OutcomePara ParaFor(const std::any& userData) const;
    // Why the panel cannot be opened with this bag; such an open is logged and closes at once.
    virtual std::optional<std::string> PayloadFault(const std::any&) const { return std::nullopt; }
    virtual void CloseSelf() = 0;
    // Shows `para` in place of what the panel offers now, as a new open would.
    void Show(OutcomePara para);

private:
    void OnOptionClick(std::size_t index);

    Engine::Text* m_TitleText = nullptr;
    Engine::Text* m_NoticeText = nullptr;
    std::array<Engine::Button*, kMaxOutcomes> m_Options{};
    std::array<Engine::Text*, kMaxOutcomes> m_OptionTexts{};
    OutcomePara para_;
    bool answered_ = false;
};

} // namespace Halvek
