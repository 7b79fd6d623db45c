/*
 * Compiles C# sources with mcs and runs the result under mono, so that tests can talk to a .NET
 * program. Get and the single-source Compile both lead to the Compile that takes a list, which
 * keeps one outcome per source list for the life of the process, failures included. A null peer
 * means it is unavailable, with the cause in whyNot; a valid one runs through Execute, as often as
 * needed.
 */
#include "engine/tests/servers/MonoPeer.h"

#include "engine/testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

using Engine::Testing::FindProgram;

// Applies to each child process separately, to a compilation as much as to a run of the peer.
constexpr int kTimeoutMs = 60'000;

// Runs a program without a shell, capturing stdout and stderr, stopping it after the timeout.
MonoPeer::Run Spawn(const std::vector<std::string>& argv)
{
    const Engine::Testing::ChildRun child = Engine::Testing::RunChild(argv, std::chrono::milliseconds(kTimeoutMs));
    return {child.exitCode, child.out, child.error};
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

// The returned pointer belongs to the static map, so callers must not delete it. The key is built
// from the sources alone: a repeated list gets the first outcome whatever folderName says.
// Different lists need different folders, because the assembly is called Halvek.exe in each.
const MonoPeer* MonoPeer::Compile(const std::vector<std::string>& sourcesFromRoot, const std::string& folderName,
                                  std::string* whyNot)
{
    struct Entry {
        std::unique_ptr<MonoPeer> peer;
        std::string reason;
    };
    static std::mutex mutex;
    static std::map<std::string, Entry> peers;
    // Held through the compilation too, so a second thread asking for the same peer waits and then
    // finds the finished entry.
    std::lock_guard lock(mutex);
    std::string key;
    for (const std::string& s : sourcesFromRoot) key += s + ";";
    if (auto it = peers.find(key); it != peers.end()) {
        if (!it->second.peer && whyNot) *whyNot = it->second.reason;
        return it->second.peer.get();
    }
    // The entry goes in before the work starts. If that fails, it stays with a null peer and its
    // reason, and later calls repeat the answer without trying again.
    Entry& entry = peers[key];
    std::string& reason = entry.reason;
    // A lambda lets each failure return early and still reach the whyNot report below.
    [&] {
        const std::filesystem::path mono = FindProgram("mono");
        const std::filesystem::path mcs = FindProgram("mcs");
        if (mono.empty() || mcs.empty()) {
            reason =
                "mono and mcs are not installed (scripts/setup.sh installs mono-runtime and mono-mcs); skipping the .NET peer";
            return;
        }
        std::vector<std::filesystem::path> sources;
        for (const std::string& s : sourcesFromRoot) sources.push_back(std::filesystem::path(HALVEK_SOURCE_DIR) / s);
        const std::filesystem::path folder = std::filesystem::current_path() / folderName;
        const std::filesystem::path assembly = folder / "Halvek.exe";
        std::error_code ec;
        bool fresh = std::filesystem::exists(assembly, ec);
        for (const std::filesystem::path& source : sources) {
            // One newer source is enough to force a rebuild; equal times count as fresh. With no
            // assembly, fresh is already false and the times are not read.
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

// The arguments follow the assembly path, where mono passes them on to the program; with no shell
// between, they need no quoting.
MonoPeer::Run MonoPeer::Execute(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv = {mono_.string(), assembly_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(argv);
}
