/*
 * Runs the helper servers of the network tests as child processes and reads back what they
 * recorded. ServerProcess owns the child's pid and the read end of its stdout pipe, and the server
 * classes build on it. The HTTP and SMTP servers are Python scripts that announce their port in a
 * "READY" line, while chronyd is given a port that is then probed until something holds it.
 * Scripts, certificates and records pass through files in the folder given to Start(), so the
 * methods that read them need Start() to have run first.
 */
#include "TestServers.h"

#include "engine/testing/ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace Engine::Testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TempDir::TempDir(const std::string& tag)
{
    // The counter separates folders made within one process and the pid separates processes
    // running at once; the random part helps against a leftover folder from an earlier process
    // with the same pid.
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = fs::temp_directory_path() /
        (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
    fs::create_directories(path_);
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ServerProcess::~ServerProcess()
{
    Stop();
}

bool ServerProcess::Start(const std::vector<std::string>& argv, const fs::path& stderrFile)
{
    int fds[2];
    // Close-on-exec keeps children started later from inheriting these ends; a stray copy of the
    // write end would hold the pipe open after this child is gone.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // The parent closes its own write end right after the spawn, since read() in ReadLine() cannot
    // report end of file while that copy is open.
    pid_ = SpawnChild(argv, {fds[1], {}}, {-1, stderrFile});
    ::close(fds[1]);
    if (pid_ < 0) {
        ::close(fds[0]);
        pid_ = -1;
        return false;
    }
    stdoutFd_ = fds[0];
    return true;
}

// One deadline covers the whole call, so a child that sends its line in small pieces cannot
// stretch the timeout.
std::optional<std::string> ServerProcess::ReadLine(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The buffer is searched before the deadline and the descriptor are checked, so lines that
        // arrived together come out one per call, even after Stop() has closed the pipe.
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || stdoutFd_ < 0) return std::nullopt;
        pollfd p{stdoutFd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char chunk[512];
        const ssize_t n = ::read(stdoutFd_, chunk, sizeof chunk);
        // Zero means the child closed its stdout. An unfinished last line stays in the buffer and
        // is not returned.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool ServerProcess::Running()
{
    if (pid_ <= 0) return false;
    int status = 0;
    // A successful waitpid reaps the child and frees its pid for reuse, so the pid is forgotten
    // here and Stop() cannot signal an unrelated process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ServerProcess::Stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool reaped = false;
        // 200 polls with 10 ms sleeps give the child about two seconds to end by itself.
        for (int i = 0; i < 200 && !reaped; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) reaped = true;
            else std::this_thread::sleep_for(10ms);
        }
        if (!reaped) {
            ::kill(pid_, SIGKILL);
            // SIGKILL cannot be caught or ignored, so this wait may block.
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // Kept apart from the pid check because Running() may have reaped the child already, with the
    // pipe still open.
    if (stdoutFd_ >= 0) {
        ::close(stdoutFd_);
        stdoutFd_ = -1;
    }
}

// Binding to port 0 lets the kernel pick a free port, which getsockname() then reads back. The
// port is released before returning, so another process may take it before the caller does.
// Returns 0 when a step fails.
int FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

namespace {

// Tries to bind the port itself. Only EADDRINUSE counts as taken, and errno is read before close()
// could change it.
bool UdpPortTaken(int port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == EADDRINUSE;
    ::close(fd);
    return taken;
}

// Skips other output until the "READY " line. The ten seconds apply to each line, not to the whole
// wait.
std::optional<int> ReadyPort(ServerProcess& process)
{
    while (auto line = process.ReadLine(10s)) {
        // The number starts after the six characters of the prefix: "READY 8025" gives 8025. Text
        // that is no number gives 0, which the callers treat as a failed start.
        if (line->rfind("READY ", 0) == 0) return std::atoi(line->c_str() + 6);
    }
    return std::nullopt;
}

// A file that cannot be opened reads as an empty string, so a record not written yet looks like
// one without entries.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* Python()
{
    return "/usr/bin/python3";
} // the Debian interpreter that has aiosmtpd

} // namespace

fs::path ServersDir()
{
    return fs::path(HALVEK_SOURCE_DIR) / "engine" / "tests" / "servers";
}

bool MakeTestCertificates(const fs::path& dir)
{
    // An existing server.pem means the set was made before, so servers sharing a folder share
    // their certificates.
    if (fs::exists(dir / "server.pem")) return true;
    ServerProcess openssl;
    if (!openssl.Start({"bash", (ServersDir() / "make_test_cert.sh").string(), dir.string()}, dir / "openssl.err")) return false;
    // Waits about ten seconds at most; a script still running after that is stopped by the
    // destructor of the local process object. Success is judged by the files, not by the exit
    // status.
    for (int i = 0; i < 1000 && openssl.Running(); ++i) std::this_thread::sleep_for(10ms);
    return fs::exists(dir / "server.pem") && fs::exists(dir / "other-ca.pem");
}

bool HttpTestServer::Start(const fs::path& dir, bool tls)
{
    dir_ = dir;
    tls_ = tls;
    // Needs dir_ to be set, and puts a script without routes in place before the server is
    // launched with its path.
    SetRoutes({});
    // Opening for writing truncates the record, so requests from an earlier server in the same
    // folder do not show up in Requests().
    std::ofstream(dir_ / "http-requests.jsonl").close();
    std::vector<std::string> argv = {Python(),   (ServersDir() / "http_server.py").string(),
                                     "--script", (dir_ / "http-script.json").string(),
                                     "--record", (dir_ / "http-requests.jsonl").string()};
    if (tls) {
        if (!MakeTestCertificates(dir_)) return false;
        argv.insert(argv.end(), {"--cert", (dir_ / "server.pem").string(), "--key", (dir_ / "server-key.pem").string()});
    }
    if (!process_.Start(argv, dir_ / "http-server.err")) return false;
    auto port = ReadyPort(process_);
    port_ = port.value_or(0);
    return port_ > 0;
}

// Replaces the whole script; routes of an earlier call are not kept.
void HttpTestServer::SetRoutes(const std::vector<Route>& routes)
{
    nlohmann::json script;
    script["routes"] = nlohmann::json::array();
    for (const Route& r : routes) {
        nlohmann::json headers = nlohmann::json::object();
        // Headers become a JSON object, so a name given twice keeps its last value.
        for (const auto& [k, v] : r.headers) headers[k] = v;
        script["routes"].push_back({{"method", r.method},
                                    {"path", r.path},
                                    {"status", r.status},
                                    {"body", r.body},
                                    {"headers", headers},
                                    {"noDate", r.noDate},
                                    {"delay", r.delaySeconds},
                                    {"store", r.store}});
    }
    // The script is written beside its final place and renamed over it, so a reader finds either
    // the old script or the new one, never half of it.
    const fs::path tmp = dir_ / "http-script.json.tmp";
    // The temporary stream closes at the end of this statement, which flushes the text before the
    // rename.
    std::ofstream(tmp) << script.dump();
    fs::rename(tmp, dir_ / "http-script.json");
}

// Reads the record afresh on each call, one JSON value per line; a line that does not parse
// throws.
std::vector<nlohmann::json> HttpTestServer::Requests() const
{
    std::vector<nlohmann::json> out;
    std::istringstream lines(ReadFile(dir_ / "http-requests.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::string HttpTestServer::BaseUrl() const
{
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

namespace {

// The library the faketime wrapper preloads. The wrapper itself forks and would leave chronyd behind
// when stopped by its pid, so the library is preloaded directly and chronyd stays the one child.
std::optional<fs::path> FaketimeLibrary()
{
    std::vector<fs::path> candidates{"/usr/lib/faketime/libfaketime.so.1"};
    std::error_code ec;
    // Looks one level down for architecture folders such as /usr/lib/x86_64-linux-gnu. With the
    // error code, an unreadable /usr/lib gives no entries instead of throwing.
    for (const auto& entry : fs::directory_iterator("/usr/lib", ec))
        candidates.push_back(entry.path() / "faketime" / "libfaketime.so.1");
    for (const auto& candidate : candidates)
        if (fs::exists(candidate, ec)) return candidate;
    return std::nullopt;
}

} // namespace

bool ChronyServer::Start(const fs::path& dir, bool silent, const std::string& fakeUtcDate)
{
    std::vector<std::string> prefix;
    if (!fakeUtcDate.empty()) {
        const auto library = FaketimeLibrary();
        if (!library) return false;
        // env replaces itself with chronyd, so the pid stays the same. The "@" makes the faked
        // clock run on from the date instead of standing still, and TZ=UTC fixes how the date is
        // read.
        prefix = {"env", "TZ=UTC", "LD_PRELOAD=" + library->string(), "FAKETIME=@" + fakeUtcDate};
    }
    // chronyd drops to its own user; its pid file must be writable there.
    const fs::path runDir = dir / (silent ? "chrony-silent" : fakeUtcDate.empty() ? "chrony" : "chrony-faked");
    fs::create_directories(runDir);
    fs::permissions(runDir, fs::perms::all);
    // Another process may grab the port between FreeUdpPort() and chronyd's own bind, so a failed
    // start is tried again with a new port.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeUdpPort();
        std::ofstream conf(runDir / "chrony.conf");
        conf << "port " << port_ << "\n"
             << "bindaddress 127.0.0.1\n"
             << (silent ? "allow 127.0.0.0/8\ndeny 127.0.0.1\n" : "allow 127.0.0.1\n") << "local stratum 10\n"
             << "cmdport 0\n"
             << "pidfile " << (runDir / "chronyd.pid").string() << "\n";
        conf.close();
        std::vector<std::string> argv = prefix;
        // -x leaves the system clock alone; -d keeps chronyd in the foreground, so the spawned pid
        // remains the server's.
        for (const std::string& arg :
             {std::string("chronyd"), std::string("-x"), std::string("-d"), std::string("-f"), (runDir / "chrony.conf").string()})
            argv.push_back(arg);
        if (!process_.Start(argv, runDir / "chronyd.err")) return false;
        // chronyd prints no READY line, so its port is polled for about five seconds; a child that
        // has exited ends the wait early.
        for (int i = 0; i < 250; ++i) {
            if (UdpPortTaken(port_)) return true;
            if (!process_.Running()) break;
            std::this_thread::sleep_for(20ms);
        }
        process_.Stop();
    }
    return false;
}

bool SmtpTestServer::Start(const fs::path& dir, Mode mode, const std::string& user, const std::string& password)
{
    dir_ = dir;
    if (!MakeTestCertificates(dir_)) return false;
    const fs::path record = dir_ / "smtp";
    fs::create_directories(record);
    const char* modeName = mode == Mode::Normal ? "normal" : mode == Mode::RefuseStartTls ? "refuse-starttls" : "no-starttls";
    // The test account travels in a file, never on a command line that other users could read.
    {
        // The inner block closes the file, and so flushes it, before the server is started with
        // its path.
        std::ofstream account(dir_ / "smtp-account.json");
        account << nlohmann::json{{"user", user}, {"password", password}}.dump();
    }
    if (!process_.Start({Python(), (ServersDir() / "smtp_server.py").string(), "--mode", modeName, "--cert",
                         (dir_ / "server.pem").string(), "--key", (dir_ / "server-key.pem").string(), "--account",
                         (dir_ / "smtp-account.json").string(), "--record", record.string()},
                        dir_ / "smtp-server.err"))
        return false;
    port_ = ReadyPort(process_).value_or(0);
    return port_ > 0;
}

std::vector<std::string> SmtpTestServer::Commands() const
{
    std::vector<std::string> out;
    std::istringstream lines(ReadFile(dir_ / "smtp" / "commands.log"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Files are numbered from 1 and reading stops at the first missing number.
std::vector<std::string> SmtpTestServer::Messages() const
{
    std::vector<std::string> out;
    for (int i = 1;; ++i) {
        const fs::path file = dir_ / "smtp" / ("message-" + std::to_string(i) + ".eml");
        if (!fs::exists(file)) break;
        out.push_back(ReadFile(file));
    }
    return out;
}

nlohmann::json SmtpTestServer::Summary(int n) const
{
    // The last argument turns parse exceptions off: a missing or malformed file gives a discarded
    // value, which callers can test with is_discarded().
    return nlohmann::json::parse(ReadFile(dir_ / "smtp" / ("message-" + std::to_string(n) + ".json")), nullptr, false);
}

// A missing attachment and an empty one both come back as an empty string.
std::string SmtpTestServer::Attachment(int n, int k) const
{
    return ReadFile(dir_ / "smtp" / ("message-" + std::to_string(n) + "-" + std::to_string(k) + ".bin"));
}

} // namespace Engine::Testing
