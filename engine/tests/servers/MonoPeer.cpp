#include "engine/tests/servers/MonoPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTimeoutMs = 60'000;

std::filesystem::path FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Runs a program without a shell, capturing stdout and stderr, stopping it after the timeout.
MonoPeer::Run Spawn(const std::vector<std::string>& argv)
{
    MonoPeer::Run run;
    int outPipe[2];
    int errPipe[2];
    if (::pipe(outPipe) != 0) return run;
    if (::pipe(errPipe) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        run.error = "cannot start " + argv[0];
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    bool timedOut = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.error).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (timedOut) ::kill(pid, SIGKILL);
    for (pollfd& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = timedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    if (timedOut) run.error += "\n(timed out)";
    return run;
}

} // namespace

const MonoPeer* MonoPeer::Get(std::string* whyNot)
{
    return Compile("engine/tests/mono/NrbfPeer.cs", "mono-peer", whyNot);
}

const MonoPeer* MonoPeer::Compile(const std::string& sourceFromRoot, const std::string& folderName, std::string* whyNot)
{
    return Compile(std::vector<std::string>{sourceFromRoot}, folderName, whyNot);
}

const MonoPeer* MonoPeer::Compile(const std::vector<std::string>& sourcesFromRoot, const std::string& folderName,
                                  std::string* whyNot)
{
    struct Entry {
        std::unique_ptr<MonoPeer> peer;
        std::string reason;
    };
    static std::mutex mutex;
    static std::map<std::string, Entry> peers;
    std::lock_guard lock(mutex);
    std::string key;
    for (const std::string& s : sourcesFromRoot) key += s + ";";
    if (auto it = peers.find(key); it != peers.end()) {
        if (!it->second.peer && whyNot) *whyNot = it->second.reason;
        return it->second.peer.get();
    }
    Entry& entry = peers[key];
    std::string& reason = entry.reason;
    [&] {
        const std::filesystem::path mono = FindProgram("mono");
        const std::filesystem::path mcs = FindProgram("mcs");
        if (mono.empty() || mcs.empty()) {
            reason = "mono and mcs are not installed (scripts/setup.sh installs mono-runtime and mono-mcs); skipping the .NET peer";
            return;
        }
        std::vector<std::filesystem::path> sources;
        for (const std::string& s : sourcesFromRoot) sources.push_back(std::filesystem::path(HALVEK_SOURCE_DIR) / s);
        const std::filesystem::path folder = std::filesystem::current_path() / folderName;
        const std::filesystem::path assembly = folder / "Halvek.exe";
        std::error_code ec;
        bool fresh = std::filesystem::exists(assembly, ec);
        for (const std::filesystem::path& source : sources) {
            fresh = fresh && std::filesystem::last_write_time(assembly, ec) >= std::filesystem::last_write_time(source, ec);
        }
        if (!fresh) {
            // Test processes run side by side: each compiles into its own folder and renames the result
            // into place, so no process ever sees a half-written assembly.
            const std::filesystem::path scratch = folder / ("build-" + std::to_string(::getpid()));
            std::filesystem::create_directories(scratch, ec);
            std::vector<std::string> command = {mcs.string(), "-nologo", "-warn:0", "-out:" + (scratch / "Halvek.exe").string()};
            for (const std::filesystem::path& source : sources) command.push_back(source.string());
            const Run compiled = Spawn(command);
            if (compiled.exitCode != 0) {
                reason = "mcs could not compile the peer: " + compiled.out + compiled.error;
                std::filesystem::remove_all(scratch, ec);
                return;
            }
            std::filesystem::rename(scratch / "Halvek.exe", assembly, ec);
            std::filesystem::remove_all(scratch, ec);
            if (ec && !std::filesystem::exists(assembly)) {
                reason = "cannot place the compiled peer: " + ec.message();
                return;
            }
        }
        entry.peer.reset(new MonoPeer());
        entry.peer->mono_ = mono;
        entry.peer->assembly_ = assembly;
    }();
    if (!entry.peer && whyNot) *whyNot = reason;
    return entry.peer.get();
}

MonoPeer::Run MonoPeer::Execute(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv = {mono_.string(), assembly_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(argv);
}
