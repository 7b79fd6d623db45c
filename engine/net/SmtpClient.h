#pragma once

#include "engine/core/Result.h"
#include "engine/settings/Settings.h"
#include "engine/thread/WorkerPool.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

struct MailMessage {
    std::string from;
    std::vector<std::string> to;
    std::string subject;                            // UTF-8; sent as RFC 2047 encoded words
    std::string body;                               // UTF-8 plain text
    std::vector<std::filesystem::path> attachments; // each sent under its file name
};

struct SmtpAccount {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;
    std::filesystem::path caFile; // trust only this CA bundle (tests); empty: the system's
    std::chrono::milliseconds timeout{30000};

    // smtp.host, smtp.port, smtp.user, smtp.password from the settings; nothing (and a "not
    // configured" message naming the key) when one of host, user or password is empty.
    static std::optional<SmtpAccount> FromSettings(const Settings& settings);
};

// Sends mail over SMTP with libcurl. The connection must be upgraded with STARTTLS, with the server
// certificate verified, before anything else happens: a server that does not offer STARTTLS, refuses
// it or fails verification never sees the credentials or the message.
class SmtpClient {
public:
    explicit SmtpClient(WorkerPool& workers) : workers_(workers) {}

    // On a worker; done runs on the main thread at a later Drain(), exactly once. An error never holds
    // the account or the password.
    void Send(SmtpAccount account, MailMessage message, std::function<void(Result<void>)> done);

    // The blocking send itself, for code already on a worker.
    static Result<void> SendNow(const SmtpAccount& account, const MailMessage& message, const std::atomic<bool>* stop = nullptr);

    // "=?UTF-8?B?...?=" words, split on character boundaries so each stays within 75 characters.
    static std::string EncodeHeaderWord(const std::string& utf8);

private:
    WorkerPool& workers_;
};

} // namespace Engine
