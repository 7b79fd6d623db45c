#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace Engine {

// A one-line text the player types into once it is selected (tapped). Typed text is appended up to
// the character limit (UTF-16 units, 0 for none); Backspace removes the last character and Return
// ends the edit. The placeholder shows while the text is empty.
class InputField final : public ComponentOf<InputField, Selectable>, public ITextInputHandler, public IKeyHandler {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    bool IsFocused() const { return focused_; }
    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyDown(KeyCode key) override;
    void RemapReferences(const CloneMap& map) override;
    std::string TypeName() const override { return "InputField"; }

    std::string text;
    int characterLimit = 0;
    Ref<TextGraphic> textComponent;
    Ref<TextGraphic> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

protected:
    void Update(float dt) override;

private:
    void Set(std::string value, bool notify);
    void Show();

    bool focused_ = false;
};

} // namespace Engine
