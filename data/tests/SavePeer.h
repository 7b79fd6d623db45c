#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The .NET peer of the save interop test: mono/SavePeer.cs, the save classes in C#, compiled with mcs
// once per test run into the build folder, as an assembly named Halvek 1.0.0.0. Tests skip when mono or mcs is not installed.
class SavePeer {
public:
    struct Run {
        int exitCode = -1;
        std::string out;
        std::string error;
    };

    // The peer, compiled on first use; nullptr with the reason when it cannot be had.
    static const SavePeer* Get(std::string* whyNot);

    Run Execute(const std::vector<std::string>& args) const;
    const std::filesystem::path& Assembly() const { return assembly_; }

private:
    std::filesystem::path mono_;
    std::filesystem::path assembly_;
};

// Skips the current test, with the reason, when the peer is unavailable.
#define HALVEK_SAVE_PEER_OR_SKIP(peer)                                  \
    std::string peer##WhyNot;                                           \
    const SavePeer* peer = SavePeer::Get(&peer##WhyNot);                \
    if (!peer) GTEST_SKIP() << peer##WhyNot
