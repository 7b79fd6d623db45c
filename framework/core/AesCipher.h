#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {

// AES in CBC mode with PKCS7 padding and 128-bit blocks, under a 16-byte key and a 16-byte
// initialisation vector. The key material is kept only here and is never logged or shown.
class AesCipher {
public:
    // Nothing unless key and iv are each exactly 16 bytes.
    static std::optional<AesCipher> Create(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);
    // The texts' UTF-8 bytes as key and iv.
    static std::optional<AesCipher> FromTexts(std::string_view key, std::string_view iv);

    // Whole blocks, at least one; empty only when the cipher library fails.
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain) const;
    // Nothing for a cipher text that is not whole blocks or whose padding does not check out (a wrong
    // key or damaged bytes).
    std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher) const;

private:
    AesCipher() = default;

    std::array<std::uint8_t, 16> key_{};
    std::array<std::uint8_t, 16> iv_{};
};

} // namespace Corvale::Framework::Runtime
