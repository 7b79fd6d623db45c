#pragma once

// Loopback peers for network tests. Each server is started by the test that needs it, listens on
// 127.0.0.1 only, and is stopped by its own pid when the object goes away.

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "halvek-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A child process with its stdout on a pipe and its stderr in a file.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& stderrFile);
    // The next stdout line, or nothing when none came in time or the process ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    bool Running();
    // SIGTERM, then SIGKILL after a grace period; always reaps the child.
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string buffer_;
};

// A UDP port on 127.0.0.1 that nothing is bound to at the moment of asking.
int FreeUdpPort();
// The folder of the server scripts.
std::filesystem::path ServersDir();

// ca.pem, server.pem, server-key.pem and other-ca.pem in dir, made with openssl.
bool MakeTestCertificates(const std::filesystem::path& dir);

// Scripted HTTP(S) replies, every request recorded.
class HttpTestServer {
public:
    struct Route {
        Route(std::string method_, std::string path_, int status_ = 200, std::string body_ = "",
              std::vector<std::pair<std::string, std::string>> headers_ = {}, bool noDate_ = false, double delay_ = 0,
              bool store_ = false)
            : method(std::move(method_)), path(std::move(path_)), status(status_), body(std::move(body_)),
              headers(std::move(headers_)), noDate(noDate_), delaySeconds(delay_), store(store_)
        {
        }
        std::string method;
        std::string path;
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool noDate = false;
        double delaySeconds = 0;
        // A storage object: a PUT keeps its bytes (answered with status), a GET serves the bytes kept
        // (404 while there are none) instead of body.
        bool store = false;
    };

    // tls: serve https with the certificates of MakeTestCertificates (made in dir).
    bool Start(const std::filesystem::path& dir, bool tls = false);
    void SetRoutes(const std::vector<Route>& routes);
    std::vector<nlohmann::json> Requests() const;
    int Port() const { return port_; }
    std::string BaseUrl() const;
    std::filesystem::path CaFile() const { return dir_ / "ca.pem"; }
    void Stop() { process_.Stop(); }

private:
    ServerProcess process_;
    std::filesystem::path dir_;
    int port_ = 0;
    bool tls_ = false;
};

// The process runs in UTC while it lives (a served date then reads the same as a local hour); the zone
// it had comes back afterwards.
class UtcZone {
public:
    UtcZone()
    {
        if (const char* zone = std::getenv("TZ")) old_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

private:
    std::optional<std::string> old_;
};

// chronyd serving NTP on 127.0.0.1 with no upstream; silent drops every request. fakeUtcDate
// ("2024-01-01 20:30:00", UTC), when given, is the time its clock starts from (libfaketime), so it
// serves that date and counts on from it.
class ChronyServer {
public:
    bool Start(const std::filesystem::path& dir, bool silent = false, const std::string& fakeUtcDate = "");
    int Port() const { return port_; }
    void Stop() { process_.Stop(); }

private:
    ServerProcess process_;
    int port_ = 0;
};

// aiosmtpd with STARTTLS, AUTH after TLS only, recording commands and messages.
class SmtpTestServer {
public:
    enum class Mode {
        Normal,         // STARTTLS offered and working
        RefuseStartTls, // STARTTLS offered but answered 454; AUTH would be accepted in clear
        NoStartTls,     // STARTTLS not offered; AUTH offered and accepted in clear
    };
    bool Start(const std::filesystem::path& dir, Mode mode, const std::string& user, const std::string& password);
    int Port() const { return port_; }
    std::filesystem::path CaFile() const { return dir_ / "ca.pem"; }
    // Every command verb the server received, in order ("EHLO", "STARTTLS", "AUTH", ...).
    std::vector<std::string> Commands() const;
    // The raw bytes of every message received, in order.
    std::vector<std::string> Messages() const;
    // The server's decoded view of message n (from 1): mailFrom, rcptTos, subject, from, to, date,
    // body, attachments (file names); and the decoded bytes of its attachment k (from 1).
    nlohmann::json Summary(int n) const;
    std::string Attachment(int n, int k) const;
    void Stop() { process_.Stop(); }

private:
    ServerProcess process_;
    std::filesystem::path dir_;
    int port_ = 0;
};

} // namespace Engine::Testing
