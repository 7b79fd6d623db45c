#pragma once

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Halvek::Debugger {

// The debugger's operation window: one developer operation, the jump from the journey screen straight
// into the interrogation challenge. The desktop has no debugger overlay, so the window is drawn as a
// group of the developer panel (its caption "操作指令" and the button "展示推理界面").
class DebugOperationWindow {
public:
    static constexpr const char* kButtonPath = "Box/ShowReasoning";

    // Wires the window's button on the group `window`; false when the group has no such button.
    bool Bind(Engine::GameObject* window);

    // Covers the screen, then opens the interrogation with no open data and closes the journey screen.
    static void ShowReasoningPanel();

private:
    Engine::Button* m_ShowReasoningButton = nullptr;
};

} // namespace Halvek::Debugger
