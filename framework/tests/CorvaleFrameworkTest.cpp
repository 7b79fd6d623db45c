/*
 * Drives the static services of CorvaleFramework that build a cipher from settings and empty the
 * asset cache. No framework is booted: settings come from inline JSON, files live in a temporary
 * folder, and a log capture is opened before the call it watches. The cipher tests pin exact
 * ciphertext, so data sealed earlier must stay readable, and they pin the refusal messages. The
 * cache test runs the clean-up twice to show that it can be repeated.
 */
#include "framework/core/CorvaleFramework.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/settings/Settings.h"
#include "engine/tests/servers/TestServers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using Corvale::Framework::Runtime::AesCipher;
using Corvale::Framework::Runtime::CorvaleFramework;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Gives two lower-case digits per byte, with a leading zero where needed: {0x0a, 0xff} becomes
// "0aff". Empty input gives an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    // Two digits and the terminating zero that snprintf writes.
    char digits[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

} // namespace

TEST(CorvaleFramework, TheEncryptionSettingIsAes128CbcUnderTheConfiguredKeyAndVector)
{
    Engine::LogCapture log;
    const auto settings = Engine::Settings::FromJson(R"({"encrypt": {"key": "0123456789abcdef", "iv": "fedcba9876543210"}})");
    const std::optional<AesCipher> cipher = CorvaleFramework::GetEncryptSetting(settings);
    ASSERT_TRUE(cipher);
    // The same bytes as `openssl enc -aes-128-cbc` gives with that key and vector (PKCS7 padding).
    const std::vector<std::uint8_t> sealed = cipher->Encrypt(Bytes("halvek save"));
    // The text is 11 bytes, so padding adds five bytes of value 5 to fill one 16-byte block, which
    // prints as 32 digits.
    EXPECT_EQ(Hex(sealed), "d17ae7ec3ed450ff2a2aae2b8570b041");
    EXPECT_EQ(Hex(cipher->Encrypt({})), "3c492cedd954cc383f3d3ee93e728484") << "an empty text is one block of padding";
    EXPECT_EQ(cipher->Decrypt(sealed), Bytes("halvek save"));

    std::vector<std::uint8_t> damaged = sealed;
    // A changed ciphertext byte garbles its whole decrypted block. This is the only block, so the
    // padding at its end is garbled too.
    damaged.back() ^= 0x5a;
    EXPECT_FALSE(cipher->Decrypt(damaged)) << "the padding no longer checks out";
    // 15 bytes are not a whole number of 16-byte blocks.
    EXPECT_FALSE(cipher->Decrypt(std::vector<std::uint8_t>(sealed.begin(), sealed.begin() + 15)));
    // Even an empty text seals to one block, so ciphertext of no length cannot be valid.
    EXPECT_FALSE(cipher->Decrypt({}));
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(CorvaleFramework, WithoutAUsableKeyThereIsNoEncryptionSettingAndTheKeyIsNeverLogged)
{
    struct Case {
        const char* settings;
        const char* logged;
    };
    // The key is checked before the vector: with neither set, the message names encrypt.key.
    // Length counts bytes, not characters: the third key is 15 bytes, and the last vector is 16
    // characters but 48 bytes in UTF-8.
    for (const Case c : {
             Case{R"({})", "the encryption setting is not configured (setting encrypt.key is empty)"},
             Case{R"({"encrypt.key": "0123456789abcdef"})",
                  "the encryption setting is not configured (setting encrypt.iv is empty)"},
             Case{R"({"encrypt.key": "0123456789abcde", "encrypt.iv": "fedcba9876543210"})",
                  "the encryption setting needs 16 bytes in each of encrypt.key and encrypt.iv"},
             Case{R"({"encrypt.key": "0123456789abcdef", "encrypt.iv": "密钥密钥密钥密钥密钥密钥密钥密钥"})",
                  "the encryption setting needs 16 bytes in each of encrypt.key and encrypt.iv"},
         }) {
        Engine::LogCapture log;
        EXPECT_FALSE(CorvaleFramework::GetEncryptSetting(Engine::Settings::FromJson(c.settings))) << c.settings;
        EXPECT_TRUE(log.Contains(c.logged)) << c.settings;
        // These 15 characters begin the 16-byte keys and are the whole of the short one, so one
        // search covers each key in the table.
        EXPECT_FALSE(log.Contains("0123456789abcde")) << c.settings;
    }
}

TEST(CorvaleFramework, ClearingTheCacheRemovesTheAssetCacheFoldersOnly)
{
    Engine::Testing::TempDir dir;
    for (std::string_view name : CorvaleFramework::kAssetCacheFolders) {
        ASSERT_TRUE(Engine::AtomicFile::Write(dir / std::string(name) / "packs" / "ui.bundle", "x").ok());
    }
    // A file outside the cache folders, which the clean-up must leave alone.
    ASSERT_TRUE(Engine::AtomicFile::Write(dir / "Save" / "Player", "save").ok());

    EXPECT_TRUE(CorvaleFramework::ClearCacheData(dir.Path()).ok());
    for (std::string_view name : CorvaleFramework::kAssetCacheFolders) {
        EXPECT_FALSE(std::filesystem::exists(dir / std::string(name))) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "Save" / "Player"));
    EXPECT_TRUE(CorvaleFramework::ClearCacheData(dir.Path()).ok()) << "nothing to remove is no failure";
}
