/*
 * Opening the list clones the template beside itself, then clones the template's row once per
 * option and puts a full-screen blocker canvas one sorting step below. References into the
 * template are turned into name paths, which are then looked up again inside each clone. A row's
 * listener and the blocker's listener both end in Hide, which also runs when the component is
 * disabled. Value changes go through Set, which clamps, refreshes the caption and then optionally
 * notifies. The two handles list_ and blocker_ exist only for an open list, and list_ is what
 * tells whether one is open.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr int kListSortingOrder = 30000;

// The path of `descendant` below `ancestor` ("" for the ancestor itself), or nothing when it is not below.
bool RelativePath(const GameObject* ancestor, const GameObject* descendant, std::string& path)
{
    // Collected from the descendant upwards, so it is read backwards to build the path from the
    // top down; the ancestor's own name is left out.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = descendant; o; o = o->Parent()) {
        if (o == ancestor) {
            path.clear();
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->Name();
            return true;
        }
        chain.push_back(o);
    }
    return false;
}

GameObject* FindRow(GameObject* o)
{
    // Depth first, and `o` itself is not tested, so a toggle on the template's root does not count
    // as the row.
    for (GameObject* c : o->Children()) {
        if (c->GetComponent<Toggle>()) return c;
        if (GameObject* r = FindRow(c)) return r;
    }
    return nullptr;
}

} // namespace

// The open list, the blocker and the listeners are left out, so a copy starts closed and with no
// subscribers.
Dropdown::Dropdown(const Dropdown& other)
    : ComponentOf(other), options(other.options), value(other.value), captionText(other.captionText),
      captionImage(other.captionImage), listTemplate(other.listTemplate), itemText(other.itemText), itemImage(other.itemImage)
{
}

void Dropdown::RemapReferences(const CloneMap& map)
{
    Selectable::RemapReferences(map);
    captionText = map.Map(captionText);
    captionImage = map.Map(captionImage);
    listTemplate = map.Map(listTemplate);
    itemText = map.Map(itemText);
    itemImage = map.Map(itemImage);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify)
{
    // With three options, 7 becomes 2 and -1 becomes 0; with none, the value is 0.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // An unchanged value neither notifies nor refreshes, so code that edits `options` directly has
    // to call RefreshShownValue itself.
    if (v == value) return;
    // Stored before the listeners run, so that a listener reading Value() sees the new choice.
    value = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue()
{
    // `value` is a public field and can be out of range here; the caption is then emptied instead
    // of indexing past the options.
    const OptionData* option =
        value >= 0 && value < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value)] : nullptr;
    if (TextGraphic* t = captionText.Get()) t->SetText(option ? option->text : std::string());
    if (Image* i = captionImage.Get()) i->SetSprite(option ? option->sprite : std::string());
}

void Dropdown::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable()) Show();
}

void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Show()
{
    GameObject* original = listTemplate.Get();
    if (list_ || !original || options.empty()) return;
    GameObject* row = FindRow(original);
    std::string rowPath, textPath, imagePath;
    if (!row || !RelativePath(original, row, rowPath)) return;
    // itemText and itemImage point into the template, not into a clone, so only their path below
    // the row can be reused.
    const bool hasText = itemText && RelativePath(row, itemText->GetGameObject(), textPath);
    const bool hasImage = itemImage && RelativePath(row, itemImage->GetGameObject(), imagePath);

    GameObject* list = GameObject::Instantiate(*original, original->Parent());
    list->SetName("Dropdown List");
    Canvas* canvas = list->GetComponent<Canvas>() ? list->GetComponent<Canvas>() : list->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kListSortingOrder;
    list->SetActive(true);
    list_ = list;

    GameObject* rowProto = list->Find(rowPath);
    const RectTransform& protoRect = *rowProto->Transform();
    const float height = protoRect.RectSize().y;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Instantiate(*rowProto, rowProto->Parent());
        item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
        item->SetActive(true);
        // Rows stack downwards from the prototype's position: with height 30 and a first y of -15,
        // they sit at -15, -45 and -75.
        item->Transform()->anchoredPosition.y = protoRect.anchoredPosition.y - height * static_cast<float>(i);
        if (hasText) {
            if (GameObject* t = item->Find(textPath); t && t->GetComponent<TextGraphic>())
                t->GetComponent<TextGraphic>()->SetText(options[i].text);
        }
        if (hasImage) {
            if (GameObject* im = item->Find(imagePath); im && im->GetComponent<Image>())
                im->GetComponent<Image>()->SetSprite(options[i].sprite);
        }
        Toggle* toggle = item->GetComponent<Toggle>();
        // The row leaves its toggle group before its state is set, so the group takes no part in
        // which row is marked.
        toggle->group.Reset();
        // Marks the current choice without raising the event that means a pick.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value);
        const int index = static_cast<int>(i);
        const Ref<Dropdown> self(this);
        // The new state is ignored because a tap on the marked row switches it off, yet must still
        // close the list. The Ref is checked at call time, since the dropdown may be gone by then.
        toggle->OnValueChanged().AddListener([self, index](bool) {
            if (Dropdown* d = self.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
    }
    // Hidden only once the copies are made; it served as their source and as the measure for their
    // positions.
    rowProto->SetActive(false);
    // Axis 1 is the height: five rows of 30 make the holder 150 tall. A row directly under the
    // list has no separate holder, so the list keeps its size.
    if (GameObject* holder = rowProto->Parent(); holder && holder != list)
        holder->Transform()->SetSizeWithCurrentAnchors(1, height * static_cast<float>(options.size()));

    // A screen-wide catcher just below the list closes it on a tap elsewhere.
    Canvas* root = GetGameObject()->GetComponentInParent<Canvas>();
    GameObject* blocker = GameObject::Create("Blocker", root ? root->RootCanvas()->GetGameObject() : nullptr);
    RectTransform* bt = blocker->Transform();
    bt->anchorMin = {0.f, 0.f};
    bt->anchorMax = {1.f, 1.f};
    bt->sizeDelta = {0.f, 0.f};
    Canvas* bc = blocker->AddComponent<Canvas>();
    bc->overrideSorting = true;
    bc->sortingOrder = kListSortingOrder - 1;
    // Image::Draw skips a fully transparent colour, while Raycast does not look at colour, so the
    // blocker is invisible but can still be hit.
    blocker->AddComponent<Image>()->color = Color::Clear();
    const Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->OnClick().AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = blocker;
}

void Dropdown::Hide()
{
    if (GameObject* l = list_.Get()) GameObject::Destroy(l);
    if (GameObject* b = blocker_.Get()) GameObject::Destroy(b);
    // Clearing the handles makes IsExpanded false at once and lets Show open a new list.
    list_.Reset();
    blocker_.Reset();
}

} // namespace Engine
