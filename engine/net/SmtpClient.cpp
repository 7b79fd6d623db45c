/*
 * Sends one mail per call through a blocking libcurl transfer. Send moves the account and message
 * into a worker job, which runs SendNow and posts the result to the main thread's queue, where the
 * callback is called. SendNow checks host, port, credentials, addresses and attachments before it
 * creates any curl object, then builds the envelope, headers and MIME parts, performs the transfer
 * and releases everything. The pool's stop flag goes along with the job, so a running transfer can
 * be ended early.
 */
#include "engine/net/SmtpClient.h"

#include "engine/net/CurlGlobal.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace Engine {

namespace {

bool HasControl(const std::string& text)
{
    // The unsigned parameter matters: as signed chars, UTF-8 bytes from 0x80 up would be negative
    // and count as below 0x20.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// A bare mailbox: something@something, nothing that could end a header or an SMTP command.
bool PlainAddress(const std::string& address)
{
    const auto at = address.find('@');
    // SendNow wraps addresses in angle brackets and joins the recipients with commas, so neither
    // character may occur inside one.
    return at != std::string::npos && at > 0 && at + 1 < address.size() && !HasControl(address) &&
        address.find_first_of("<>,;: \"\\") == std::string::npos;
}

std::string Base64(const std::string& bytes)
{
    // Every 3 bytes, or part of 3, become 4 characters, and EVP_EncodeBlock adds a terminating
    // NUL: 45 bytes need 60 + 1. The resize below drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string RfcDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // UTC, to match the fixed +0000 in the format; the _r form fills a local struct, as several
    // workers may be here at once.
    gmtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return text;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic<bool>*>(user);
    // A non-zero return makes libcurl abort the transfer. Without a flag the transfer runs until
    // it ends or times out.
    return stop && stop->load() ? 1 : 0;
}

} // namespace

std::optional<SmtpAccount> SmtpAccount::FromSettings(const Settings& settings)
{
    auto host = settings.Require("smtp.host", "mail sending");
    auto user = settings.Require("smtp.user", "mail sending");
    auto password = settings.Require("smtp.password", "mail sending");
    // All three are looked up before this test, so one missing setting does not hide another.
    if (!host || !user || !password) return std::nullopt;
    SmtpAccount account;
    account.host = *host;
    account.user = *user;
    account.password = *password;
    account.port = static_cast<int>(settings.GetInt("smtp.port", 587));
    return account;
}

std::string SmtpClient::EncodeHeaderWord(const std::string& utf8)
{
    // 45 bytes become 60 base64 characters, which with "=?UTF-8?B?" and "?=" stays within 75.
    constexpr std::size_t kChunk = 45;
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // The end moves back while it points at a UTF-8 continuation byte. With 44 ASCII bytes and
        // then a two-byte character, it goes from 45 to 44 and the character starts the next word.
        std::size_t end = std::min(utf8.size(), i + kChunk);
        while (end < utf8.size() && end > i && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        // Only malformed text, a long run of continuation bytes, gets back to i. Taking the full
        // chunk then keeps the loop moving forward.
        if (end == i) end = std::min(utf8.size(), i + kChunk);
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + Base64(utf8.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

void SmtpClient::Send(SmtpAccount account, MailMessage message, std::function<void(Result<void>)> done)
{
    // Shared because two places may need it: the job, and the fallback below when the job is
    // refused.
    auto callback = std::make_shared<std::function<void(Result<void>)>>(std::move(done));
    MainThreadQueue* queue = &workers_.Queue();
    // The job captures the queue, the flag and its data but not this, so it doesn't need the
    // client object to still exist when it runs.
    const bool queued = workers_.Submit(
        [queue, stop = workers_.StopFlag(), account = std::move(account), message = std::move(message), callback] {
        Result<void> result = SendNow(account, message, stop.get());
        queue->Post([callback, result = std::move(result)]() mutable {
            if (*callback) (*callback)(std::move(result));
        });
    });
    // Even a refusal is reported through the queue, so done is not called from inside Send.
    if (!queued) {
        queue->Post([callback] {
            if (*callback) (*callback)(Fail("the app is shutting down"));
        });
    }
}

Result<void> SmtpClient::SendNow(const SmtpAccount& account, const MailMessage& message, const std::atomic<bool>* stop)
{
    // The host becomes part of a URL, where a slash, an at sign or a space would change what is
    // read as the host.
    if (account.host.empty() || HasControl(account.host) || account.host.find_first_of("/@ ") != std::string::npos)
        return Fail("the mail host is missing or malformed");
    if (account.port <= 0 || account.port > 65535) return Fail("the mail port is out of range");
    if (account.user.empty() || account.password.empty()) return Fail("the mail account is not configured");
    if (!PlainAddress(message.from)) return Fail("the sender address is malformed");
    if (message.to.empty()) return Fail("the mail has no recipient");
    for (const std::string& to : message.to)
        if (!PlainAddress(to)) return Fail("a recipient address is malformed");
    for (const auto& file : message.attachments) {
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined counts as not
        // found.
        if (!std::filesystem::is_regular_file(file, ec)) return Fail("attachment not found: " + file.filename().string());
    }

    EnsureCurlGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return Fail("cannot start a transfer");

    // A colon means an IPv6 literal, which needs brackets to keep its colons apart from the one
    // before the port.
    const std::string host = account.host.find(':') != std::string::npos ? "[" + account.host + "]" : account.host;
    const std::string url = "smtp://" + host + ":" + std::to_string(account.port);
    const std::string from = "<" + message.from + ">";

    curl_slist* recipients = nullptr;
    std::string toHeader = "To: ";
    for (std::size_t i = 0; i < message.to.size(); ++i) {
        // The list is the envelope that decides who gets the mail; the To header is only what
        // readers see.
        recipients = curl_slist_append(recipients, ("<" + message.to[i] + ">").c_str());
        toHeader += (i ? ", " : "") + message.to[i];
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Date: " + RfcDate()).c_str());
    headers = curl_slist_append(headers, ("From: " + message.from).c_str());
    headers = curl_slist_append(headers, toHeader.c_str());
    // The subject needs no check for control characters: Base64 turns a line break into ordinary
    // letters, so it cannot start another header.
    headers = curl_slist_append(headers, ("Subject: " + EncodeHeaderWord(message.subject)).c_str());

    curl_mime* mime = curl_mime_init(curl);
    curl_mimepart* text = curl_mime_addpart(mime);
    curl_mime_data(text, message.body.data(), message.body.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const auto& file : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime);
        // libcurl reads the file while the transfer runs, so it must still be there during
        // curl_easy_perform.
        curl_mime_filedata(part, file.c_str());
        curl_mime_filename(part, file.filename().c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }

    // Zero would mean no time limit to CURLOPT_TIMEOUT_MS, so anything below one second is raised
    // to 1000 ms.
    const long timeoutMs = static_cast<long>(std::max<long long>(account.timeout.count(), 1000));
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS or nothing: without it curl stops before AUTH and before the message.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, in addition to the chain check
    // above.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!account.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, account.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // libcurl calls the progress function only when this is off; without it the stop flag would go
    // unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));

    const CURLcode code = curl_easy_perform(curl);
    long reply = 0;
    // Must be read before the handle is cleaned up; it stays 0 when no server reply arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);

    // libcurl uses the lists and the MIME tree in place, so they may be freed only after the
    // transfer has ended.
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) return {};
    std::string why = curl_easy_strerror(code);
    if (code == CURLE_USE_SSL_FAILED) why = "the server did not accept STARTTLS; nothing was sent";
    else if (code == CURLE_LOGIN_DENIED) why = "the server refused the login";
    if (reply > 0) why += " (server reply " + std::to_string(reply) + ")";
    return Fail(why);
}

} // namespace Engine
