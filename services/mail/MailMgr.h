#pragma once

#include "framework/singleton/MonoSingleton.h"
#include "services/CorvaleMailBoxData.h"

#include <memory>
#include <string>

namespace Halvek::Mgr {

// The game's side of the mail poll: holds the mailbox the online-service client reported last, which
// the mail panel lists. Until a report comes it holds an empty one; a failed poll keeps what it holds.
class MailMgr final : public Corvale::Framework::Runtime::MonoSingleton<MailMgr>, public CorvaleMail::Runtime::API::IMailUpdate {
public:
    // The mailbox held; an empty one is made when none is.
    const std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData>& CurClientMailData();
    void SetCurClientMailData(std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData> mailData)
    {
        curClientMailData = std::move(mailData);
    }

    void OnMailUpdateSuccess(std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData> mailData) override;
    void OnMailUpdateFailed(std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData> mailData,
                            const std::string& errorMsg) override;

private:
    std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData> curClientMailData;
};

} // namespace Halvek::Mgr
