#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A .NET peer of the interop tests: a C# program of the repository compiled with mcs once per test run
// into the build folder, as an assembly named Halvek 1.0.0.0. Tests skip when mono or mcs is not installed.
class MonoPeer {
public:
    struct Run {
        int exitCode = -1;
        std::string out;
        std::string error;
    };

    // The engine's NRBF peer (engine/tests/mono/NrbfPeer.cs), compiled on first use; nullptr with the
    // reason when it cannot be had.
    static const MonoPeer* Get(std::string* whyNot);
    // The peer built from `source` (a path from the repository root) into `<build>/<folder>`, once per
    // process for each source.
    static const MonoPeer* Compile(const std::string& source, const std::string& folder, std::string* whyNot);
    // The same for a program of several source files, compiled together.
    static const MonoPeer* Compile(const std::vector<std::string>& sources, const std::string& folder, std::string* whyNot);

    Run Execute(const std::vector<std::string>& args) const;
    const std::filesystem::path& Assembly() const { return assembly_; }

private:
    std::filesystem::path mono_;
    std::filesystem::path assembly_;
};

// Skips the current test, with the reason, when the peer is unavailable.
#define HALVEK_MONO_PEER_OR_SKIP(peer)                                                                                           \
    std::string peer##WhyNot;                                                                                                    \
    const MonoPeer* peer = MonoPeer::Get(&peer##WhyNot);                                                                         \
    if (!peer) GTEST_SKIP() << peer##WhyNot
#define HALVEK_MONO_PEER_FOR_OR_SKIP(peer, source, folder)                                                                       \
    std::string peer##WhyNot;                                                                                                    \
    const MonoPeer* peer = MonoPeer::Compile(source, folder, &peer##WhyNot);                                                     \
    if (!peer) GTEST_SKIP() << peer##WhyNot
