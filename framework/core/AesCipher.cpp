/*
 * Encrypts and decrypts byte buffers with AES-128 in CBC mode through OpenSSL, using a key and IV
 * fixed at creation. Create copies both into the object, and Encrypt and Decrypt build a new
 * context per call, so calls share no cipher state.
 */
#include "framework/core/AesCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace Corvale::Framework::Runtime {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A view of the text's own bytes, with no copy; the text must outlive it.
std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::optional<AesCipher> AesCipher::Create(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv)
{
    AesCipher cipher;
    if (key.size() != cipher.key_.size() || iv.size() != cipher.iv_.size()) return std::nullopt;
    std::copy(key.begin(), key.end(), cipher.key_.begin());
    std::copy(iv.begin(), iv.end(), cipher.iv_.begin());
    return cipher;
}

std::optional<AesCipher> AesCipher::FromTexts(std::string_view key, std::string_view iv)
{
    return Create(BytesOf(key), BytesOf(iv));
}

std::vector<std::uint8_t> AesCipher::Encrypt(std::span<const std::uint8_t> plain) const
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // OpenSSL's default padding adds 1 to 16 bytes: 20 bytes of input become 32, and 16 also
    // become 32.
    std::vector<std::uint8_t> out(plain.size() + 16);
    int written = 0;
    int last = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        // Even empty input encrypts to one 16-byte block, so an empty result means failure.
        return {};
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::optional<std::vector<std::uint8_t>> AesCipher::Decrypt(std::span<const std::uint8_t> cipher) const
{
    // Padded output is a whole number of blocks and at least one, so other lengths are refused
    // before OpenSSL is called.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<std::uint8_t> out(cipher.size() + 16);
    int written = 0;
    int last = 0;
    // The final call checks the padding, so damaged data or a wrong key usually fails there, and
    // the bytes already written are dropped with out.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key_.data(), iv_.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, cipher.data(), static_cast<int>(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out.data() + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace Corvale::Framework::Runtime
