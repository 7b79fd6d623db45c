/*
 * Holds one shared mailbox pointer, which each successful poll replaces whole. The getter fills in
 * a null pointer, so its callers can dereference the result without a check.
 */
#include "services/mail/MailMgr.h"

namespace Halvek::Mgr {

const std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData>& MailMgr::CurClientMailData()
{
    if (!curClientMailData) curClientMailData = std::make_shared<CorvaleMail::Runtime::Data::ClientMailData>();
    return curClientMailData;
}

void MailMgr::OnMailUpdateSuccess(std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData> mailData)
{
    curClientMailData = std::move(mailData);
}

void MailMgr::OnMailUpdateFailed(std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData>, const std::string&) {}

} // namespace Halvek::Mgr
