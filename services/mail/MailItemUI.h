#pragma once

#include "framework/ui/UIRoot.h"
#include "services/CorvaleMailBoxData.h"
#include "services/mail/MailReward.h"

#include <chrono>
#include <string>

namespace Engine {
class Text;
}

namespace Halvek::UI {

// One row of the mail list: the mail's content and its age in whole days by the network clock. Its
// attachment is decoded and written to the log only: the row shows no attachment and grants nothing.
class MailItemUI final : public Engine::ComponentOf<MailItemUI, UIRoot> {
public:
    static constexpr const char* kAgeFormat = "{0}天前";

    void Init();
    // Shows the mail, logs its attachment text, then decodes it.
    void RefreshMailInfo(const CorvaleMail::Runtime::Data::MailInfo& mailInfo);
    void DecodeCurMailReward();

    // The whole days from created to now, rounded toward zero, as the row writes them.
    static std::string AgeText(std::chrono::system_clock::time_point now, std::chrono::system_clock::time_point created);

    const CorvaleMail::Runtime::Data::MailInfo& CurMailInfo() const { return curMailInfo; }
    const MailReward& CurReward() const { return curReward; }

    std::string TypeName() const override { return "MailItemUI"; }

private:
    Engine::Text* txtDescInfo = nullptr;
    Engine::Text* txtTimeInfo = nullptr;
    CorvaleMail::Runtime::Data::MailInfo curMailInfo;
    MailReward curReward;
};

} // namespace Halvek::UI
