#pragma once

#include "engine/core/Result.h"
#include "services/CorvaleMailBoxData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "mail.bytes": the whole mail store as a .NET binary-format object graph with no header of its own and
// no compression. The root is a Dictionary<string, ClientMailData>; the mailbox records are the classes
// of the library kMailLibrary, the list, the dictionaries and the mail's version .NET's own records.
namespace CorvaleMail::Runtime::Data {

inline constexpr std::string_view kMailLibrary = "CorvaleMail.Runtime, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kClientMailDataClass = "CorvaleMail.Runtime.Data.ClientMailData";
inline constexpr std::string_view kMailInfoClass = "CorvaleMail.Runtime.Data.MailInfo";
inline constexpr std::string_view kMailReadStateEnum = "CorvaleMail.Runtime.Data.EnumMailReadState";

// What a stored mailbox may cost. A real store holds a few mailboxes of some hundred mails; the caps
// keep a damaged or planted file from costing more than a few megabytes.
struct MailStoreLimits {
    std::size_t maxFileBytes = 8u << 20;
    std::size_t maxClients = 1000;
    std::size_t maxMailsPerClient = 20000;
    std::size_t maxStatesPerClient = 40000;
    std::size_t maxStringBytes = 256u << 10; // one text
    std::size_t maxTotalStringBytes = 32u << 20;
};

Engine::Result<std::vector<std::uint8_t>> EncodeMailStore(const MailStore& store);

// Reads only the classes above, each under its own name where the store declares it; an object met
// twice (a shared or circular reference, which no written store has), a count beyond the caps or any
// other shape is refused with the reason.
Engine::Result<MailStore> DecodeMailStore(std::span<const std::uint8_t> bytes, const MailStoreLimits& limits = {});

} // namespace CorvaleMail::Runtime::Data
