/*
 * Keeps the typed text and mirrors it into a text graphic and a placeholder. Input handlers act
 * only while the field is focused and interactable, and edits pass through Set, which limits,
 * stores, shows and then notifies.
 */
#include "engine/ui/InputField.h"

#include "engine/input/EventSystem.h"
#include "engine/ui/Utf8Text.h"

namespace Engine {

void InputField::RemapReferences(const CloneMap& map)
{
    Selectable::RemapReferences(map);
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
}

void InputField::Set(std::string value, bool notify)
{
    // Applied before the comparison, so typing into a full field changes nothing and raises no
    // event.
    if (characterLimit > 0) value = UiText::TruncateUtf16(value, static_cast<std::size_t>(characterLimit));
    if (value == text) return;
    text = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::Show()
{
    if (TextGraphic* t = textComponent.Get()) t->SetText(text);
    // Hides the placeholder through its tint, leaving its own colour untouched.
    if (TextGraphic* p = placeholder.Get()) p->SetTint(text.empty() ? Color::White() : Color::Clear());
}

void InputField::Update(float dt)
{
    Selectable::Update(dt);
    // Repeated each update so that direct writes to the public `text` field also appear.
    Show();
}

void InputField::OnSelect()
{
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect()
{
    // Ends an edit once; a second call finds focused_ already false and does not raise onEndEdit
    // again.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text);
}

void InputField::OnTextInput(const std::string& utf8)
{
    if (!focused_ || !IsInteractable()) return;
    std::string clean;
    for (char c : utf8) {
        if (c != '\n' && c != '\r') clean.push_back(c);
    }
    Set(text + clean, true);
}

void InputField::OnKeyDown(KeyCode key)
{
    if (!focused_ || !IsInteractable()) return;
    if (key == KeyCode::Backspace) {
        std::string shorter = text;
        UiText::PopCharacter(shorter);
        Set(std::move(shorter), true);
    } else if (key == KeyCode::Return) {
        // If this field is the selected object, Return clears the selection; otherwise the edit is
        // ended directly.
        if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetGameObject())
            es->SetSelectedGameObject(nullptr);
        else OnDeselect();
    }
}

} // namespace Engine
