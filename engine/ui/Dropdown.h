#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace Engine {

class Image;
class TextGraphic;

// A choice among options. A tap opens a list made from its template (an inactive child whose first
// toggle is the row); a tap on a row picks it, a tap anywhere else closes the list. The caption shows
// the picked option.
class Dropdown final : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::string sprite;
        bool operator==(const OptionData&) const = default;
    };

    int Value() const { return value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    UiEvent<int>& OnValueChanged() { return onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;
    void RemapReferences(const CloneMap& map) override;
    std::string TypeName() const override { return "Dropdown"; }

    Dropdown() = default;
    Dropdown(const Dropdown& other);

    std::vector<OptionData> options;
    int value = 0;
    Ref<TextGraphic> captionText;
    Ref<Image> captionImage;
    Ref<GameObject> listTemplate;
    Ref<TextGraphic> itemText;
    Ref<Image> itemImage;
    UiEvent<int> onValueChanged;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Set(int v, bool notify);

    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

} // namespace Engine
