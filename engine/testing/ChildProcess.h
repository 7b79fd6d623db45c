#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Testing {

// The first executable of that name on the PATH, or an empty path.
std::filesystem::path FindProgram(const std::string& name);

// Where a child's standard output or error goes.
struct ChildStream {
    int fd = -1;                // this descriptor, when not -1
    std::filesystem::path file; // else this file (created or emptied), when not empty
                                // else the parent's own stream
};

// Starts a program without a shell: argv[0] is searched on PATH when it names no folder. The child gets
// `out` and `err` as its descriptors 1 and 2; descriptors should be opened close-on-exec, so that no other
// child inherits them. Returns the pid, or -1 when the program cannot be started.
pid_t SpawnChild(const std::vector<std::string>& argv, const ChildStream& out = {}, const ChildStream& err = {});

struct ChildRun {
    int exitCode = -1; // -1 when it could not start, was killed, or timed out
    std::string out;
    std::string error;
    bool timedOut = false;
};

// Runs a program (SpawnChild) to its end with its standard output and error captured; after `timeout`
// it is killed, and the error ends with "(timed out)".
ChildRun RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace Engine::Testing
