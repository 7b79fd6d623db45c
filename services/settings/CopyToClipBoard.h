#pragma once

#include "framework/ui/UIRoot.h"

#include <functional>
#include <string>
#include <string_view>

namespace Halvek::UI {

// Sits on a button and, at each tap, puts `domesticQQGroupId` on the system clipboard, then confirms
// with the tip kCopiedTip, only when the text is really there. The clipboard is taken from the
// platform once, when the widget's object is made, and kept while the object lives.
class CopyToClipBoard final : public Engine::ComponentOf<CopyToClipBoard, UIRoot> {
public:
    static constexpr const char* kCopiedTip = "复制成功！";

    // Registers the widget for templates ("CopyToClipBoard", field "domesticQQGroupId"); more calls do
    // nothing.
    static void RegisterTemplateComponent();

    std::string domesticQQGroupId = "1234567890";

    void OnClickCopy();

    std::string TypeName() const override { return "CopyToClipBoard"; }

protected:
    void Awake() override;

private:
    std::function<bool(std::string_view)> bridge_;
};

} // namespace Halvek::UI
