#pragma once

#include "framework/localization/Language.h"

#include <vector>

namespace Corvale::Framework::Runtime {

// One language's value of a per-language setting.
template <class T>
struct LocalizationSubData {
    Runtime::Language Language = Runtime::Language::Unspecified;
    T Value{};
};

// A setting that takes a value per language.
template <class T>
struct LocalizationData {
    std::vector<LocalizationSubData<T>> LocalizationSubDataList;
};

} // namespace Corvale::Framework::Runtime
