// The save codec on the three saves of a late-game life (Player, GeneralInfo, RouletteInfo): writing
// is Save::Encode plus gzip, reading is gunzip plus Save::Decode into the records. The Google Benchmark
// part times each file alone, and the graph path (records -> NrbfGraph -> NrbfWriter) beside it.
// Then, when mono and mcs are installed, the same saves go through Mono's BinaryFormatter with
// GZipStream, paired run by run: each run times ours and then Mono's on the same three saves, and the
// ratio of every run and their median are printed for both ways (the target is 15x both ways). The
// comparison runs on the late-game life and on the three files a played life wrote
// (data/tests/data/PlayedLife/).

#include "bench/BenchSupport.h"
#include "data/save/SaveCodec.h"
#include "data/tests/LateGameSaves.h"
#include "engine/io/Gzip.h"
#include "engine/serial/SaveContainer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Turns sets of save records into gzip files and back, first under the benchmark framework and
// then against a child Mono process. A LateGame holds the three records; WriteLife and ReadLife
// take them through EncodeGzip and GunzipDecode, and the whole-life benchmarks and the comparison
// time those same two functions. CompareWithMono compiles the Mono program, hands it files made by
// Pack and keeps it running through MonoBench, which talks to it over two pipes: a round count
// goes out as one line and two times come back as one line. main runs the registered benchmarks
// first and the comparison last.
extern char** environ;

namespace {

using Halvek::Bench::FindProgram;
using Halvek::Bench::MicrosecondsPerRound;
using namespace Halvek;

// A default-constructed LateGame already holds generated records. The members are pointers so that
// PlayedLife can put other records, or null for a file it could not read, in their place.
struct LateGame {
    std::shared_ptr<Logic::PlayerLogic> player = Bench::LateGamePlayer();
    std::shared_ptr<Logic::GeneralInfo> general = Bench::LateGameGeneralInfo();
    std::shared_ptr<Logic::RouletteInfo> wheel = Bench::LateGameRouletteInfo();
};

const LateGame& Saves()
{
    // Built on the first call and shared from then on, so the benchmarks and the first comparison
    // encode the very same records. Nothing may change them through the pointers, or later timings
    // would be of another save.
    static const LateGame saves;
    return saves;
}

template <class C>
std::shared_ptr<C> ReadPlayed(const char* name)
{
    const std::filesystem::path path = std::filesystem::path(HALVEK_SOURCE_DIR) / "data/tests/data/PlayedLife" / name;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that did not open gives an empty vector, which goes on to the
    // container's decoder like any other content.
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Engine::SaveContainerDecode decoded = Engine::SaveContainer::Decode(file);
    if (!decoded.Ok()) return nullptr;
    return Save::Decode<C>(decoded.payload);
}

// The records of the played life's saves, read as the game reads them; null members when a file is
// missing or unreadable.
LateGame PlayedLife()
{
    LateGame life;
    // Each assignment replaces a generated record, also when the result is null. A failed read
    // therefore shows up as a null member in CompareWithMono and is not hidden behind late-game
    // data.
    life.player = ReadPlayed<Logic::PlayerLogic>("Player");
    life.general = ReadPlayed<Logic::GeneralInfo>("GeneralInfo");
    life.wheel = ReadPlayed<Logic::RouletteInfo>("RouletteInfo");
    return life;
}

std::vector<std::uint8_t> Packed(const Engine::Result<std::vector<std::uint8_t>>& written)
{
    // Both encoders end here, so they compress at the same level and their times differ only in
    // how the bytes were made. value() is taken unchecked: the callers pass writes that are
    // expected to succeed.
    return Engine::Gzip::Compress(written.value(), Engine::SaveContainer::kGzipLevel).value();
}

template <class C>
std::vector<std::uint8_t> EncodeGzip(const C& record)
{
    return Packed(Save::Encode(record));
}

template <class C>
std::vector<std::uint8_t> GraphEncodeGzip(const C& record)
{
    Engine::NrbfGraph graph;
    // ToGraph fills the graph and returns the value that becomes its root, so the graph has to
    // exist before the call and the root has to be set before the writer runs.
    graph.SetRoot(Save::ToGraph(record, graph));
    return Packed(Engine::NrbfWriter::Write(graph));
}

template <class C>
std::shared_ptr<C> GunzipDecode(const std::vector<std::uint8_t>& packed)
{
    const Engine::Result<std::vector<std::uint8_t>> raw = Engine::Gzip::Decompress(packed);
    return Save::Decode<C>(raw.value());
}

// All three files, as one save of the game writes and one start-up reads them.
std::size_t WriteLife(const LateGame& s)
{
    // Summing the three sizes gives the caller one number that depends on every file, which it
    // passes to DoNotOptimize so that none of the encoding can be dropped as unused.
    return EncodeGzip(*s.player).size() + EncodeGzip(*s.general).size() + EncodeGzip(*s.wheel).size();
}

std::size_t GraphWriteLife(const LateGame& s)
{
    return GraphEncodeGzip(*s.player).size() + GraphEncodeGzip(*s.general).size() + GraphEncodeGzip(*s.wheel).size();
}

struct PackedLife {
    // The order matters: Pack fills these by position, so a reordering here would compile and put
    // the wrong file under each name.
    std::vector<std::uint8_t> player, general, wheel;
};

PackedLife Pack(const LateGame& s)
{
    return {EncodeGzip(*s.player), EncodeGzip(*s.general), EncodeGzip(*s.wheel)};
}

bool ReadLife(const PackedLife& p)
{
    // The operands are tested left to right and the first null record ends the expression, so a
    // true result means that all three files were decoded in full.
    return GunzipDecode<Logic::PlayerLogic>(p.player) && GunzipDecode<Logic::GeneralInfo>(p.general) &&
        GunzipDecode<Logic::RouletteInfo>(p.wheel);
}

template <class C>
const C& Record()
{
    // The choice is made at compile time, and it has to be: the three returns have different types
    // and only the one that matches C may be compiled. Anything but the first two types falls
    // through to the wheel.
    if constexpr (std::is_same_v<C, Logic::PlayerLogic>) return *Saves().player;
    else if constexpr (std::is_same_v<C, Logic::GeneralInfo>) return *Saves().general;
    else return *Saves().wheel;
}

template <class C>
void BM_Encode(benchmark::State& state)
{
    const C& record = Record<C>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written = Save::Encode(record);
        // The size is noted inside the loop because the result lives for one iteration only; the
        // counter set after the loop reports the last one. It is the size before gzip, while
        // BM_EncodeGzip reports the size after it.
        bytes = written.value().size();
        benchmark::DoNotOptimize(written.value().data());
    }
    state.counters["graph_bytes"] = static_cast<double>(bytes);
}

template <class C>
void BM_EncodeGzip(benchmark::State& state)
{
    const C& record = Record<C>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto packed = EncodeGzip(record);
        bytes = packed.size();
        benchmark::DoNotOptimize(packed.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

template <class C>
void BM_GraphEncodeGzip(benchmark::State& state)
{
    const C& record = Record<C>();
    for (auto _ : state) {
        auto packed = GraphEncodeGzip(record);
        benchmark::DoNotOptimize(packed.data());
    }
}

template <class C>
void BM_Decode(benchmark::State& state)
{
    // Encoded once before the loop, so only decoding is timed. The bytes come from our own encoder
    // and not from a file on disk.
    const auto raw = Save::Encode(Record<C>()).value();
    for (auto _ : state) {
        auto record = Save::Decode<C>(raw);
        if (!record) state.SkipWithError("the save did not decode");
        benchmark::DoNotOptimize(record.get());
    }
}

// The binary reader's share of Decode: bytes to NrbfGraph, without mapping the graph to records.
template <class C>
void BM_ReadGraph(benchmark::State& state)
{
    const auto raw = Save::Encode(Record<C>()).value();
    std::size_t objects = 0;
    for (auto _ : state) {
        auto read = Engine::NrbfReader::Read(raw);
        if (!read.ok()) state.SkipWithError("the save did not read");
        else objects = read.value()->ObjectCount();
        // The null branch keeps value() from being called on a failed read, which is possible here
        // because SkipWithError does not leave the loop body.
        benchmark::DoNotOptimize(read.ok() ? read.value().get() : nullptr);
    }
    state.counters["objects"] = static_cast<double>(objects);
}

template <class C>
void BM_GunzipDecode(benchmark::State& state)
{
    // Holds the complete gzip file. Setting this result against BM_Decode for the same record
    // shows what the decompression adds.
    const auto packed = EncodeGzip(Record<C>());
    for (auto _ : state) {
        auto record = GunzipDecode<C>(packed);
        if (!record) state.SkipWithError("the save did not decode");
        benchmark::DoNotOptimize(record.get());
    }
}

using Logic::GeneralInfo;
using Logic::PlayerLogic;
using Logic::RouletteInfo;
// The using declarations above let the macro arguments, and with them the names in the report and
// in --benchmark_filter, stay short: BM_Encode<PlayerLogic>.
BENCHMARK_TEMPLATE(BM_Encode, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Encode, GeneralInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Encode, RouletteInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EncodeGzip, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EncodeGzip, GeneralInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EncodeGzip, RouletteInfo)->Unit(benchmark::kMicrosecond);
// The graph path is timed for the player record alone here; BM_GraphWriteLife covers it for all
// three.
BENCHMARK_TEMPLATE(BM_GraphEncodeGzip, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Decode, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Decode, GeneralInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Decode, RouletteInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadGraph, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GunzipDecode, PlayerLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GunzipDecode, GeneralInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GunzipDecode, RouletteInfo)->Unit(benchmark::kMicrosecond);

void BM_WriteLife(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(WriteLife(Saves()));
}
BENCHMARK(BM_WriteLife)->Unit(benchmark::kMicrosecond);

void BM_GraphWriteLife(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(GraphWriteLife(Saves()));
}
BENCHMARK(BM_GraphWriteLife)->Unit(benchmark::kMicrosecond);

void BM_ReadLife(benchmark::State& state)
{
    // Packing happens once, outside the timed loop. Each iteration then decodes all three files
    // and drops the records, so freeing them is part of the measured time.
    const PackedLife packed = Pack(Saves());
    for (auto _ : state) {
        if (!ReadLife(packed)) state.SkipWithError("a save did not decode");
    }
}
BENCHMARK(BM_ReadLife)->Unit(benchmark::kMicrosecond);

// ---- The paired comparison with Mono ----

// Runs a program to its end (no shell), answering whether it exited with 0; its output is shown.
bool RunToEnd(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    // The pointers lead into the caller's strings, which outlive the call. posix_spawn takes
    // non-const pointers, hence the cast, and the closing null marks the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program, as
    // FindProgram's result is used here.
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A program ended by a signal has no exit code, so WIFEXITED is tested first and such an end
    // counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The Mono side, kept running between runs so that every run meets a warm JIT.
class MonoBench {
public:
    ~MonoBench()
    {
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
        // Zero means that no child was started. The test matters because for waitpid and kill a
        // pid of 0 means the caller's whole process group, the bench itself included.
        if (pid_ > 0) {
            int status = 0;
            // Closing its input ends the program; a stuck one is stopped.
            for (int i = 0; i < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(100'000);
            // The loop waits up to 50 times 0.1 s, about five seconds. If it has already reaped
            // the child, this call returns -1 and not 0, so the kill is left out; 0 means the
            // child is still running.
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
    }

    // Starts the program with its standard input and output on two pipes and waits for its first
    // line. To be called once per object; after a false result the destructor still cleans up
    // whatever was opened.
    bool Start(const std::vector<std::string>& argv)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0) return false;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        // The child must not keep the parent's ends. With its own copy of the write end of its
        // input it would never see end of file, and closing in_ in the destructor would not end
        // it.
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        // Both ends are stored before the result is checked, so the destructor closes them after a
        // failed spawn too. The child's ends were closed just above; if the parent kept the write
        // end, ReadLine could not see end of file when the child stops.
        in_ = toChild[1];
        out_ = fromChild[0];
        if (rc != 0) {
            // The value of the pid is unspecified after a failed spawn, so it is reset to keep the
            // destructor from waiting for or killing an unrelated process.
            pid_ = 0;
            return false;
        }
        // The line also keeps the program's start-up out of the first timing. A program that ends
        // early yields an empty string here and so counts as failed.
        return ReadLine() == "ready";
    }

    // Mono's mean microseconds of one round (all files), writing and reading; false when it fails.
    bool Time(int rounds, double& writeUs, double& readUs)
    {
        // The newline ends the request, so 20 rounds are sent as "20\n". One request is answered
        // by one line, and the reply has to be read before the next request or the two sides fall
        // out of step.
        const std::string request = std::to_string(rounds) + "\n";
        if (::write(in_, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return false;
        const std::string reply = ReadLine();
        // A reply such as "9000.5 7000" sets both results. The empty string of a failed ReadLine
        // matches nothing, so the call returns false.
        return std::sscanf(reply.c_str(), "%lf %lf", &writeUs, &readUs) == 2;
    }

private:
    std::string ReadLine()
    {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        for (;;) {
            // The buffer is searched before any waiting, since an earlier read may have brought in
            // this line already. After "ready\n12" the first call returns "ready" and "12" stays
            // for the next one.
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return {};
            pollfd fd{out_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return {};
            char chunk[256];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            // Zero bytes means that the child closed its output: an unfinished line is given up
            // and the caller gets an empty string. An interrupted read only goes round the loop
            // again.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return {};
            if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = 0;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Takes a copy, so the caller's run order survives the sort. At least one value is needed. With 11
// values the result is v[5], the sixth smallest; with 4 it is the mean of v[1] and v[2].
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is closed on return, so the data has left its buffer before the caller starts the
    // program that reads the file. A failed open makes the write fail and the result false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Each missing requirement prints its reason and returns, so the bench still ends normally on a
// machine without Mono. Different lives need different folder names, or the second would overwrite
// the first one's files.
void CompareWithMono(const char* title, const LateGame& saves, const char* folderName)
{
    std::printf("\n%s (Player + GeneralInfo + RouletteInfo), ours vs Mono's BinaryFormatter + GZipStream:\n", title);
    if (!saves.player || !saves.general || !saves.wheel) {
        std::printf("  the saves could not be read: no comparison\n");
        return;
    }
    const auto mono = FindProgram("mono");
    const auto mcs = FindProgram("mcs");
    if (mono.empty() || mcs.empty()) {
        std::printf("  mono or mcs is not installed: no comparison with BinaryFormatter (ours is timed above)\n");
        return;
    }
    ::signal(SIGPIPE, SIG_IGN); // a Mono side that stops is reported, not fatal
    const std::filesystem::path root = HALVEK_SOURCE_DIR;
    const std::filesystem::path classes = root / "data/tests/mono/SaveClasses.cs";
    if (!std::filesystem::exists(classes)) {
        std::printf("  %s is missing: no comparison with BinaryFormatter\n", classes.c_str());
        return;
    }
    // Beside the bench program, in its build folder.
    std::error_code ec;
    // This link names the running program on Linux. Where it cannot be read, the current directory
    // is used.
    std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || here.empty()) here = std::filesystem::current_path();
    const std::filesystem::path folder = here / folderName;
    std::filesystem::create_directories(folder, ec);
    // mcs takes the assembly's name from the output file, here Halvek, and BinaryFormatter looks
    // saved types up by assembly and type name. Renaming the file can therefore keep the saves
    // from loading.
    const std::filesystem::path assembly = folder / "Halvek.exe";
    if (!RunToEnd({mcs.string(), "-nologo", "-warn:0", "-optimize+", "-out:" + assembly.string(),
                   (root / "bench/mono/SaveBench.cs").string(), classes.string()})) {
        std::printf("  mcs could not compile bench/mono/SaveBench.cs with the saved classes: no comparison\n");
        return;
    }
    // The same bytes serve as Mono's input files and as the input of our ReadLife below, so both
    // sides read identical data.
    const PackedLife packed = Pack(saves);
    const std::filesystem::path files[] = {folder / "Player.gz", folder / "GeneralInfo.gz", folder / "RouletteInfo.gz"};
    if (!WriteFile(files[0], packed.player) || !WriteFile(files[1], packed.general) || !WriteFile(files[2], packed.wheel)) {
        std::printf("  cannot write the saves for Mono into %s\n", folder.c_str());
        return;
    }
    // A local object, so every return below also closes the pipes and ends the Mono process.
    MonoBench peer;
    if (!peer.Start({mono.string(), assembly.string(), files[0].string(), files[1].string(), files[2].string()})) {
        std::printf("  Mono could not read the game's saves: no comparison\n");
        return;
    }
    // Each side's share of a run lasts a good part of a second, so that a burst of the machine's other
    // work weighs alike on both; times are per round.
    constexpr int kRuns = 11;
    constexpr int kRounds = 20;      // Mono's
    // The counts differ so that both sides run for comparable times, and the ratios stay fair
    // because times are per round: at 500 us a round ours takes 200 x 500 us = 0.1 s, and Mono at
    // 10,000 us takes 20 x 10,000 us = 0.2 s.
    constexpr int kOurRounds = 200;  // ours, some twenty times faster
    constexpr int kGraphRounds = 60; // the graph path, for comparison
    double monoWrite = 0;
    double monoRead = 0;
    // Warm-up on both sides: JIT, caches, the writer's tables.
    if (!peer.Time(kRounds, monoWrite, monoRead)) {
        std::printf("  the Mono side did not answer: no comparison\n");
        return;
    }
    MicrosecondsPerRound(kRounds, [&] { benchmark::DoNotOptimize(WriteLife(saves)); });
    MicrosecondsPerRound(kRounds, [&] { benchmark::DoNotOptimize(ReadLife(packed)); });
    std::printf("  %d runs, each of %d rounds of ours and %d of Mono's, back to back; us per round of the three files\n", kRuns,
                kOurRounds, kRounds);
    std::printf("  run   write: ours    Mono   ratio (graph path  ratio)    read: ours    Mono   ratio\n");
    std::vector<double> writeRatios;
    std::vector<double> graphRatios;
    std::vector<double> readRatios;
    for (int run = 1; run <= kRuns; ++run) {
        // The four timings of a run follow one another directly, so a slow spell of the machine
        // tends to hit both sides of the same ratio.
        const double write = MicrosecondsPerRound(kOurRounds, [&] { benchmark::DoNotOptimize(WriteLife(saves)); });
        const double graphWrite = MicrosecondsPerRound(kGraphRounds, [&] { benchmark::DoNotOptimize(GraphWriteLife(saves)); });
        const double read = MicrosecondsPerRound(kOurRounds, [&] { benchmark::DoNotOptimize(ReadLife(packed)); });
        if (!peer.Time(kRounds, monoWrite, monoRead)) {
            std::printf("  the Mono side stopped answering\n");
            return;
        }
        // Mono's time is divided by ours, so above 1 means ours is faster: 9000 us against 600 us
        // gives 15.0x. The graph path is held against the same Mono time.
        writeRatios.push_back(monoWrite / write);
        graphRatios.push_back(monoWrite / graphWrite);
        readRatios.push_back(monoRead / read);
        std::printf("  %3d  %12.0f %7.0f %6.1fx  (%10.0f %6.1fx)  %12.0f %7.0f %6.1fx\n", run, write, monoWrite,
                    writeRatios.back(), graphWrite, graphRatios.back(), read, monoRead, readRatios.back());
    }
    // These are medians of the runs' ratios, not ratios of median times, so a few disturbed runs
    // hardly move them.
    std::printf("  median: writing %.1fx faster than Mono (graph path %.1fx), reading %.1fx faster (target: 15x both ways)\n",
                Median(writeRatios), Median(graphRatios), Median(readRatios));
}

} // namespace

// --skip-mono leaves out the comparison (for profiling ours alone).
int main(int argc, char** argv)
{
    bool skipMono = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--skip-mono") {
            skipMono = true;
            // The option is taken out before the benchmark library sees the arguments, as it would
            // be reported as unrecognized and end the program. From {bench, --skip-mono, x} the
            // shift leaves {bench, x} with argc 2. Only the first occurrence is removed.
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A --benchmark_filter has no effect on this part: without --skip-mono both comparisons run
    // whatever was selected above.
    if (!skipMono) {
        CompareWithMono("Late-game life", Saves(), "save-bench-mono");
        CompareWithMono("A played life", PlayedLife(), "save-bench-mono-played");
    }
    return 0;
}
