#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Settings;
class SmtpClient;
} // namespace Engine

namespace Halvek {

// Where and as whom a bug report is mailed. Every value comes from the local settings; nothing is built
// into the program, and none of it is ever logged or shown.
struct ReportMailSettings {
    static constexpr const char* kHostSetting = "smtp.host";
    static constexpr const char* kPortSetting = "smtp.port";
    static constexpr const char* kUserSetting = "smtp.user";
    static constexpr const char* kPasswordSetting = "smtp.password";
    static constexpr const char* kAddresseeSetting = "smtp.to";

    std::string host;
    int port = 587;
    std::string user; // the report mailbox: the sender and the SMTP account
    std::string password;
    std::string addressee; // where reports go
    // Trust only this CA bundle (tests with their own certificate); empty: the system's.
    std::filesystem::path caFile;
    std::chrono::milliseconds timeout{30000};

    // Host, user, password and addressee all given: without one of them the bug report is off.
    bool Complete() const;
    static ReportMailSettings FromSettings(const Engine::Settings& settings);
};

// The small SMTP sender of the bug report: one account, a list of recipients, and a send that runs off
// the main thread. The connection is upgraded with STARTTLS and the server certificate verified before
// the login; a server that cannot do that never sees the account or the message.
class Mail {
public:
    // Runs once on the main thread with the outcome; a failure has been logged (never with the account).
    using Callback = std::function<void(bool sent)>;

    // The sender the composition root installs; without one every send fails.
    static void SetSmtpClient(Engine::SmtpClient* client);
    // The server, its port, and the CA bundle and time-out of the connection.
    static void SetMailHost(std::string host, int port, std::filesystem::path caFile = {},
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(30000));

    static void SetUserName(std::string userName);
    static void SetPassword(std::string password);
    static void AddAddressee(std::string address);
    static void ClearAddAddressee();
    static const std::vector<std::string>& Addressee();

    // From the account to every recipient, the body as plain text and one attachment per path, each
    // under its file name.
    static void SendEmail(std::string subject, std::vector<std::filesystem::path> filePath, std::string body, Callback callback);
    static void SendEmail(std::string subject, std::string body, Callback callback);
};

} // namespace Halvek
