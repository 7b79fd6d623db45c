#pragma once

#include "data/logic/UIChannel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>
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

// Messages reach the real bus and are recorded; the panels asked for by name are recorded with their
// bags (nothing opens).
class BusChannel final : public Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override
    {
        sent.push_back(key);
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage(key, payload);
    }
    void OpenForm(const std::string& formClass, std::any para) override
    {
        opened.push_back(formClass);
        paras.push_back(std::move(para));
    }
    bool Sent(const std::string& key) const { return std::find(sent.begin(), sent.end(), key) != sent.end(); }
    std::vector<std::string> sent;
    std::vector<std::string> opened;
    std::vector<std::any> paras;
};

} // namespace Halvek::Testing
