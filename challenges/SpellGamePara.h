#pragma once

#include <string>

namespace Halvek {

// The scripture game's open bag: its picture and the texts of its title, success and failure.
class SpellGamePara {
public:
    std::string Icon;
    std::string SucDesc;
    std::string FailDesc;
    std::string TitleDesc;

    SpellGamePara& SetIcon(std::string icon)
    {
        Icon = std::move(icon);
        return *this;
    }
    SpellGamePara& SetSucDesc(std::string desc)
    {
        SucDesc = std::move(desc);
        return *this;
    }
    SpellGamePara& SetFailDesc(std::string desc)
    {
        FailDesc = std::move(desc);
        return *this;
    }
    SpellGamePara& SetTitleDesc(std::string desc)
    {
        TitleDesc = std::move(desc);
        return *this;
    }
};

} // namespace Halvek
