/*
 * Checks the framing of a save file: a 16-byte header of four little-endian 32-bit fields
 * (signature, main version, sub version, payload length), then a payload that is written as gzip
 * but may also be read raw. Encoded files and hand-built headers test the container alone. The
 * last two tests join it to the object graph reader and writer, once with a stored sample and once
 * with a Mono process, and compare both with the same text file.
 */
#include "engine/serial/SaveContainer.h"

#include "NrbfSample.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Gzip.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/tests/servers/MonoPeer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using Engine::SaveContainer;

namespace {

// Payload for the tests of the container alone: they compare it byte for byte and do not parse it
// as a graph.
std::vector<std::uint8_t> Graph()
{
    return {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B};
}

// Built without Encode, so a test can choose any signature and a length that does not match the
// payload. The shift runs on the unsigned value, low byte first: 0x12345678 becomes 78 56 34 12,
// and -1 becomes four FF bytes.
std::vector<std::uint8_t> Header(std::int32_t signature, std::int32_t main, std::int32_t sub, std::int32_t length)
{
    std::vector<std::uint8_t> out;
    for (std::int32_t v : {signature, main, sub, length}) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    }
    return out;
}

std::string Expected()
{
    std::ifstream in(std::filesystem::path(HALVEK_TEST_DATA_DIR) / "nrbf/mono_sample.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(SaveContainer, WritesTheHeaderThenTheGzipPayload)
{
    const auto file = SaveContainer::Encode(3, 4, Graph());
    ASSERT_TRUE(file.ok());
    // Guards the fixed indexes below: 16 header bytes and the two gzip magic bytes, 1F 8B, that
    // must follow them directly.
    ASSERT_GT(file.value().size(), 18u);
    EXPECT_EQ(std::vector<std::uint8_t>(file.value().begin(), file.value().begin() + 4),
              (std::vector<std::uint8_t>{0x0F, 0x56, 0x30, 0x2C}));
    EXPECT_EQ(file.value()[16], 0x1F);
    EXPECT_EQ(file.value()[17], 0x8B);

    const auto decoded = SaveContainer::Decode(file.value());
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_TRUE(decoded.signatureOk);
    EXPECT_EQ(decoded.mainVersion, 3);
    EXPECT_EQ(decoded.subVersion, 4);
    EXPECT_EQ(decoded.payload, Graph());

    // The same layout under a service's own signature, read back as that signature.
    const auto other = SaveContainer::Encode(0x01020304, 3, 4, Graph());
    ASSERT_TRUE(other.ok());
    // Past the four signature bytes the files must be equal, so compressing the same payload twice
    // has to give the same bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(other.value().begin() + 4, other.value().end()),
              std::vector<std::uint8_t>(file.value().begin() + 4, file.value().end()));
    const auto read = SaveContainer::Decode(other.value());
    // A foreign signature is not an error: the flag is cleared and the value found is handed back
    // for the caller to judge.
    EXPECT_FALSE(read.signatureOk);
    EXPECT_EQ(read.signature, 0x01020304);
}

TEST(SaveContainer, ReadsRawPayloadsIgnoresStaleTailsAndFlagsAWrongSignature)
{
    // The length counts the graph alone, so the four bytes appended last lie beyond it and must
    // not reach the payload.
    auto raw = Header(0x12345678, 1, 2, static_cast<std::int32_t>(Graph().size()));
    const auto graph = Graph();
    raw.insert(raw.end(), graph.begin(), graph.end());
    raw.insert(raw.end(), {0xDE, 0xAD, 0xBE, 0xEF}); // bytes of an earlier, longer file
    const auto decoded = SaveContainer::Decode(raw);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_FALSE(decoded.signatureOk);
    EXPECT_EQ(decoded.payload, graph);
}

TEST(SaveContainer, DamagedFilesGiveErrors)
{
    const auto good = SaveContainer::Encode(1, 4, Graph()).value();
    auto cut = good;
    // The header still states the full length, so five promised bytes are missing.
    cut.resize(good.size() - 5);
    auto negative = Header(SaveContainer::kSignature, 1, 4, -1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "shorter than its header"},
        {"payload cut short", cut, "cut short"},
        {"negative length", negative, "negative"},
    };
    for (const Case& c : cases) {
        // Each row must be refused for its own reason, so the error text is matched as well as the
        // failure.
        const auto decoded = SaveContainer::Decode(c.bytes);
        EXPECT_FALSE(decoded.Ok()) << c.name;
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << c.name << ": " << decoded.error;
    }
}

TEST(SaveContainer, ReadsTheGzipPayloadMonoWroteIntoTheFixture)
{
    const auto file = Engine::AtomicFile::Read(std::filesystem::path(HALVEK_TEST_DATA_DIR) / "nrbf/mono_sample.gz", 1 << 20);
    ASSERT_TRUE(file.ok());
    // The fixture is a bare gzip stream, so a header is put in front. Its length field is the
    // compressed size, not the size after unpacking.
    auto save = Header(SaveContainer::kSignature, 1, 4, static_cast<std::int32_t>(file.value().size()));
    save.insert(save.end(), file.value().begin(), file.value().end());
    const auto decoded = SaveContainer::Decode(save);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    const auto graph = Engine::NrbfReader::Read(decoded.payload);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    EXPECT_EQ(NrbfSample::Describe(graph.value()->Root()), Expected());
}

TEST(SaveContainer, MonoReadsOurPayloadThroughGZipStream)
{
    HALVEK_MONO_PEER_OR_SKIP(peer);
    const auto graph = Engine::NrbfWriter::Write(*NrbfSample::Build());
    ASSERT_TRUE(graph.ok());
    const auto save = SaveContainer::Encode(1, 4, graph.value());
    ASSERT_TRUE(save.ok());
    const std::filesystem::path payload =
        std::filesystem::temp_directory_path() / ("halvek-payload-" + std::to_string(::getpid()));
    // The header is left off because the peer is given a plain gzip stream. The process id in the
    // name keeps test runs going on at the same time apart.
    ASSERT_TRUE(Engine::AtomicFile::Write(payload, std::span(save.value()).subspan(SaveContainer::kHeaderBytes)).ok());
    const auto checked = peer->Execute({"checkgz", payload.string()});
    // Removed before the checks, since a failing ASSERT returns at once and would leave the file
    // behind.
    std::filesystem::remove(payload);
    ASSERT_EQ(checked.exitCode, 0) << checked.error;
    EXPECT_EQ(checked.out, Expected());
}
