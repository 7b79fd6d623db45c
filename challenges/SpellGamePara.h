#pragma once

#include <string>

namespace Halvek {

// The scripture game's open bag: its picture and the texts of its title, success and failure. A text
// set empty keeps its default.
class SpellGamePara {
public:
    static constexpr const char* kSucDesc = "情绪稳定";
    static constexpr const char* kFailDesc = "失去控制";
    static constexpr const char* kTitleDesc = "<size=50><color=#9e6957>选择经文</color></size>\n击败对手";

    std::string Icon;
    std::string SucDesc = kSucDesc;
    std::string FailDesc = kFailDesc;
    std::string TitleDesc = kTitleDesc;

    SpellGamePara& SetIcon(std::string icon)
    {
        Icon = std::move(icon);
        return *this;
    }
    SpellGamePara& SetSucDesc(std::string desc)
    {
        SucDesc = desc.empty() ? kSucDesc : std::move(desc);
        return *this;
    }
    SpellGamePara& SetFailDesc(std::string desc)
    {
        FailDesc = desc.empty() ? kFailDesc : std::move(desc);
        return *this;
    }
    SpellGamePara& SetTitleDesc(std::string desc)
    {
        TitleDesc = desc.empty() ? kTitleDesc : std::move(desc);
        return *this;
    }
};

} // namespace Halvek
