/*
 * Registers the widget components and the binding markers with the UI template system. Each
 * registration pairs a type name with a lambda that lists the members exposed to templates under
 * their text names. Those names repeat the members' spelling, as in "alpahThreshold" and
 * "Positon", so renaming one in the code does not rename its text.
 */
#include "framework/ui/widgets/WidgetTemplates.h"

#include "engine/ui/UiTemplate.h"
#include "framework/ui/SendMsgHelp.h"
#include "framework/ui/UIField.h"
#include "framework/ui/UIPlaceholder.h"
#include "framework/ui/widgets/BuGuiZe.h"
#include "framework/ui/widgets/DestroySelf.h"
#include "framework/ui/widgets/Disslove.h"
#include "framework/ui/widgets/FillGradient.h"
#include "framework/ui/widgets/HideSelf.h"
#include "framework/ui/widgets/HideSelfGo.h"
#include "framework/ui/widgets/RelativePosForAnimation.h"
#include "framework/ui/widgets/TestDebug.h"

namespace Halvek::UI {

void RegisterWidgetTemplates()
{
    // The flag lasts for the whole run, so repeated calls return before registering anything
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    using Engine::UiTemplate;
    // OnClick is not exposed: it is a callback, which the owner has to set in code.
    UiTemplate::RegisterComponent<HideSelf>("HideSelf", [](auto& f) {
        f.Enum("CurConditionType", &HideSelf::CurConditionType,
               {{"WithoutBtn", HideConditionType::WithoutBtn},
                {"None", HideConditionType::None},
                {"WithoutSelf", HideConditionType::WithoutSelf}});
    });
    // An empty lambda registers a component that exposes no members.
    UiTemplate::RegisterComponent<HideSelfGo>("HideSelfGo", [](auto&) {});
    UiTemplate::RegisterComponent<DestroySelf>("DestroySelf", [](auto&) {});
    UiTemplate::RegisterComponent<SendMsgHelp>("SendMsgHelp", [](auto&) {});
    UiTemplate::RegisterComponent<FillGradient>("FillGradient", [](auto& f) {
        f.Field("LeftColor", &FillGradient::LeftColor);
        f.Field("RightColor", &FillGradient::RightColor);
        // "Fit" is a separate name, but ModifyVertex handles it exactly like "Rect"; only "Split"
        // takes the other branch.
        f.Enum("m_GradientStyle", &FillGradient::m_GradientStyle,
               {{"Rect", GradientStyle::Rect}, {"Fit", GradientStyle::Fit}, {"Split", GradientStyle::Split}});
        f.Field("m_Offset1", &FillGradient::m_Offset1);
        f.Field("m_Offset2", &FillGradient::m_Offset2);
    });
    UiTemplate::RegisterComponent<BuGuiZe>("BuGuiZe", [](auto& f) { f.Field("alpahThreshold", &BuGuiZe::alpahThreshold); });
    // startPosition is left out because Start overwrites it with the element's anchored position.
    UiTemplate::RegisterComponent<RelativePosForAnimation>(
        "RelativePosForAnimation", [](auto& f) { f.Field("Positon", &RelativePosForAnimation::Positon); });
    // Alpha starts at 0, so the graphic is fully transparent from the first update until something
    // raises it.
    UiTemplate::RegisterComponent<Disslove>("Disslove", [](auto& f) {
        f.Field("Alpha", &Disslove::Alpha);
        f.Field("disslove", &Disslove::disslove);
    });
    UiTemplate::RegisterComponent<TestDebug>("TestDebug", [](auto&) {});

    // The binding markers travel with the templates; only the placeholders' fields are ever read.
    namespace Markers = Corvale::Framework::Runtime::UI;
    UiTemplate::RegisterComponent<Markers::UIField>(
        "UIField", [](auto& f) { f.Field("IgnoreRectTransform", &Markers::UIField::IgnoreRectTransform); });
    UiTemplate::RegisterComponent<Markers::UIInChildrenField>(
        "UIInChildrenField", [](auto& f) { f.Field("IgnoreRectTransform", &Markers::UIInChildrenField::IgnoreRectTransform); });
    // The first three members are inherited from UIPlaceholder. The constructors already fill
    // m_Guid and m_BaseType, while both runtime type names start empty.
    UiTemplate::RegisterComponent<Markers::UIFormBasePlaceholder>("UIFormBasePlaceholder", [](auto& f) {
        f.Field("m_Guid", &Markers::UIFormBasePlaceholder::m_Guid);
        f.Field("m_RuntimeUIGroupType", &Markers::UIFormBasePlaceholder::m_RuntimeUIGroupType);
        f.Field("m_RuntimeUIGroupTypeFullName", &Markers::UIFormBasePlaceholder::m_RuntimeUIGroupTypeFullName);
        f.Field("m_BaseType", &Markers::UIFormBasePlaceholder::m_BaseType);
    });
    // Repeats the shared members because each registration lists its own. m_Prefab exists only on
    // this kind; it starts false and is what NeedShow returns.
    UiTemplate::RegisterComponent<Markers::UIGroupPlaceholder>("UIGroupPlaceholder", [](auto& f) {
        f.Field("m_Guid", &Markers::UIGroupPlaceholder::m_Guid);
        f.Field("m_RuntimeUIGroupType", &Markers::UIGroupPlaceholder::m_RuntimeUIGroupType);
        f.Field("m_RuntimeUIGroupTypeFullName", &Markers::UIGroupPlaceholder::m_RuntimeUIGroupTypeFullName);
        f.Field("m_Prefab", &Markers::UIGroupPlaceholder::m_Prefab);
        f.Field("m_BaseType", &Markers::UIGroupPlaceholder::m_BaseType);
    });
}

} // namespace Halvek::UI
