/*
 * Finds programs, starts them through POSIX spawn and collects what they print. RunChild gives
 * SpawnChild the write ends of two pipes, reads both until they end or the time runs out, then
 * reaps the child. Whoever calls SpawnChild directly has to wait for the returned pid.
 */
#include "engine/testing/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// POSIX leaves this declaration to the program; it passes the parent's environment on to the
// child.
extern char** environ;

namespace Engine::Testing {

std::filesystem::path FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty entries are skipped, not taken as the current folder: "/usr/bin::/bin" tries two
        // folders.
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) return {};
        start = end + 1;
    }
}

pid_t SpawnChild(const std::vector<std::string>& argv, const ChildStream& out, const ChildStream& err)
{
    if (argv.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::pair<const ChildStream*, int> streams[] = {{&out, 1}, {&err, 2}};
    for (const auto& [stream, target] : streams) {
        // These actions run in the child, so the parent's own streams are untouched. The copy made
        // by dup2 is not close-on-exec, so it survives into the new program even when the original
        // descriptor does not.
        if (stream->fd >= 0) posix_spawn_file_actions_adddup2(&actions, stream->fd, target);
        else if (!stream->file.empty())
            posix_spawn_file_actions_addopen(&actions, target, stream->file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // The pointers borrow argv's strings, which outlive the call; the array has to end with a null
    // pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // Returns an error number directly, with 0 for success.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

ChildRun RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    ChildRun run;
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return run;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return run;
    }
    // The parent must close its own write ends right after this, or the reads below would never
    // see end of file.
    const pid_t pid = SpawnChild(argv, {outPipe[1], {}}, {errPipe[1], {}});
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        run.error = "cannot start " + (argv.empty() ? std::string("(nothing)") : argv[0]);
        return run;
    }
    // Fixed once, so a child that keeps printing cannot extend its time.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Both pipes are watched together: reading one to its end first could leave the child blocked
    // on the other once that is full.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also needs a read, to fetch what is left in the pipe and then get the 0
            // that closes it.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.error).append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the slot stays and the index still tells
                // output from error. The cleanup loop also relies on it to avoid closing twice.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Killed before waitpid, which would otherwise block until the child ended by itself.
    if (run.timedOut) ::kill(pid, SIGKILL);
    for (pollfd& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // An exit with status 3 gives 3; death by a signal gives -1.
    run.exitCode = run.timedOut ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    if (run.timedOut) run.error += "\n(timed out)";
    return run;
}

} // namespace Engine::Testing
