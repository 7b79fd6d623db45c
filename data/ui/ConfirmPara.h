#pragma once

#include <functional>
#include <string>

namespace Halvek::UI {

// The question the confirm dialog asks and what each answer does. Unset actions are skipped.
struct ConfirmPara {
    std::string Desc;
    // Runs once the open animation has ended.
    std::function<void()> OnOpenAc;
    // Run when their button is tapped, before the dialog closes.
    std::function<void()> ConfirmAc;
    std::function<void()> CancelAc;
    // Runs when the background is tapped, once the close animation has started.
    std::function<void()> ReturnAc;
    std::string ConfirmBtnInfo = "确认";
    std::string CancelBtnInfo = "取消";
    // Hides the Cancel button.
    bool IsSingleConfirm = false;

    ConfirmPara& SetDesc(std::string desc)
    {
        Desc = std::move(desc);
        return *this;
    }
    ConfirmPara& SetOnOpen(std::function<void()> ac)
    {
        OnOpenAc = std::move(ac);
        return *this;
    }
    ConfirmPara& SetConfirmAction(std::function<void()> ac)
    {
        ConfirmAc = std::move(ac);
        return *this;
    }
    ConfirmPara& SetCancelAction(std::function<void()> ac)
    {
        CancelAc = std::move(ac);
        return *this;
    }
    ConfirmPara& SetReturnAction(std::function<void()> ac)
    {
        ReturnAc = std::move(ac);
        return *this;
    }
    ConfirmPara& SetConfirmBtnInfo(std::string info)
    {
        ConfirmBtnInfo = std::move(info);
        return *this;
    }
    ConfirmPara& SetCancelBtnInfo(std::string info)
    {
        CancelBtnInfo = std::move(info);
        return *this;
    }
    ConfirmPara& SetIsSingleConfirm(bool isSingle)
    {
        IsSingleConfirm = isSingle;
        return *this;
    }
};

} // namespace Halvek::UI
