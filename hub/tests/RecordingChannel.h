#pragma once

#include "data/logic/UIChannel.h"

#include <any>
#include <string>
#include <vector>

namespace Halvek::Testing {

// The panels the screens ask for by name, in order; nothing opens.
class RecordingChannel final : public Logic::UIChannel {
public:
    void OpenForm(const std::string& formClass, std::any) override { opened.push_back(formClass); }
    std::vector<std::string> opened;
};

} // namespace Halvek::Testing
