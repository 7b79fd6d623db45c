/*
 * Fills one mail row: Init binds the two texts by path, then RefreshMailInfo stores the mail,
 * writes the texts and decodes the attachment. Init has to come first, since a text that is not
 * bound is skipped silently.
 */
#include "services/mail/MailItemUI.h"

#include "data/logic/LogicFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "hub/NetworkTime.h"

namespace Halvek::UI {

void MailItemUI::Init()
{
    Engine::GameObject* root = GetGameObject();
    txtDescInfo = Engine::Bind<Engine::Text>(root, "DescRim/Desc");
    txtTimeInfo = Engine::Bind<Engine::Text>(root, "Time/TimeInfo");
    InitComponent();
}

// The cast drops the part of a day: 47 hours give 1, and 23 hours give 0.
std::string MailItemUI::AgeText(std::chrono::system_clock::time_point now, std::chrono::system_clock::time_point created)
{
    const auto days = std::chrono::duration_cast<std::chrono::days>(now - created).count();
    return Logic::FormatText(kAgeFormat, {std::to_string(days)});
}

void MailItemUI::RefreshMailInfo(const CorvaleMail::Runtime::Data::MailInfo& mailInfo)
{
    // Stored before anything else because the decoding below reads curMailInfo, not the argument.
    curMailInfo = mailInfo;
    if (txtDescInfo != nullptr) txtDescInfo->SetText(curMailInfo.Content);
    if (txtTimeInfo != nullptr)
        txtTimeInfo->SetText(AgeText(NetworkTime::GetInstance().GetCurrentTime(), curMailInfo.CreateDateTime()));
    Engine::Log::Info("邮件附件信息为：" + curMailInfo.ExtraInfo);
    DecodeCurMailReward();
}

void MailItemUI::DecodeCurMailReward()
{
    // Fails for any text that is not a JSON object, an empty one included.
    if (!curReward.Decode(curMailInfo.ExtraInfo)) {
        Engine::Log::Info("mailInfoData.ExtraInfo is null !!!");
        return;
    }
    for (const std::string& line : curReward.LogLines()) Engine::Log::Info(line);
}

} // namespace Halvek::UI
