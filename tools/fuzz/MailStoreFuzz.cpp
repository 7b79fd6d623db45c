// libFuzzer target for "mail.bytes", the online-service client's mail store: the strict reader of its
// classes and caps, and the writer of what it read. Built only with HALVEK_FUZZ=ON (clang);
// tools/fuzz.sh runs it.

#include "engine/core/Log.h"
#include "services/CorvaleMailStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace Data = CorvaleMail::Runtime::Data;
    const Engine::Result<Data::MailStore> store = Data::DecodeMailStore(std::span(data, size));
    if (!store.ok()) return 0;
    // A store the client takes is one it can write and read again.
    const Engine::Result<std::vector<std::uint8_t>> written = Data::EncodeMailStore(store.value());
    if (!written.ok()) {
        std::fprintf(stderr, "a mail store read from a file cannot be written: %s\n", written.error().c_str());
        std::abort();
    }
    const Engine::Result<Data::MailStore> again = Data::DecodeMailStore(written.value());
    if (!again.ok() || again.value().size() != store.value().size()) {
        std::fprintf(stderr, "a mail store written by the client cannot be read: %s\n",
                     again.ok() ? "the mailboxes differ" : again.error().c_str());
        std::abort();
    }
    return 0;
}
