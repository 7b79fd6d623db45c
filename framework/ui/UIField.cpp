/*
 * Lists the components a field marker can offer and gives each a readable label. GetComponentsList
 * filters whatever the virtual GetList returns, so the marker's class decides whether its own
 * object or the whole subtree is searched.
 */
#include "framework/ui/UIField.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "framework/ui/Utility.h"

namespace Corvale::Framework::Runtime::UI {

namespace {

void Collect(const Engine::GameObject& object, bool children, std::vector<Engine::Component*>& out)
{
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) out.push_back(object.ComponentAt(i));
    if (!children) return;
    // Depth first, so an object's own components precede those of its descendants.
    for (const Engine::GameObject* child : object.Children()) Collect(*child, true, out);
}

} // namespace

std::vector<Engine::Component*> UIField::GetList() const
{
    std::vector<Engine::Component*> list;
    Collect(*GetGameObject(), false, list);
    return list;
}

std::vector<Engine::Component*> UIInChildrenField::GetList() const
{
    std::vector<Engine::Component*> list;
    Collect(*GetGameObject(), true, list);
    return list;
}

std::vector<UIField::Choice> UIField::GetComponentsList() const
{
    const std::string parentPath = Utility::Path::GetPath(GetGameObject()->Parent());
    std::vector<Choice> choices;
    for (Engine::Component* c : GetList()) {
        // The cast also matches UIInChildrenField, so markers of both kinds are left out.
        if (dynamic_cast<UIField*>(c)) continue;
        const std::string type = c->TypeName();
        if (type == "CanvasRenderer") continue;
        if (IgnoreRectTransform && dynamic_cast<Engine::RectTransform*>(c)) continue;
        std::string path = Utility::Path::GetPath(c->GetGameObject());
        // Labels are relative to the marker's parent: under "A/B", the path "A/B/Title" becomes
        // "/Title".
        if (path.compare(0, parentPath.size(), parentPath) == 0) path = path.substr(parentPath.size());
        choices.push_back({c, Engine::Format("{0} {1} ID:{2}", path, type, c->InstanceId())});
    }
    return choices;
}

} // namespace Corvale::Framework::Runtime::UI
