#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace plumora {

// What the hosted wallet bridge page sends back to our URL scheme, and what the backend says of
// one wallet-link request. Pure values and parsers: no I/O, no clock.

// A wallet-link callback ("kind=web3-link").
struct PlumoraWeb3LinkCallback
{
    enum class Status { success, cancelled, failed, pending };

    std::optional<QUuid> requestID;
    Status status = Status::pending;
    // Trimmed; none when empty.
    std::optional<QString> message;

    bool operator==(const PlumoraWeb3LinkCallback&) const = default;

    // Lenient: trimmed and lower-cased; "success", "completed" and "ok" succeed, "cancelled" and
    // "canceled" cancel, "failed" and "error" fail, anything else (or nothing) is pending.
    static Status statusFromRaw(const std::optional<QString>& rawStatus);
    // None unless the query carries an item "kind" of exactly "web3-link".
    static std::optional<PlumoraWeb3LinkCallback> parse(const QUrl& url);
};

// A wallet sign-in callback ("kind=web3-signin"): only outcomes that are not a finished
// sign-in; a finished one comes back as an ordinary code callback.
struct PlumoraWeb3SignInCallback
{
    enum class Status { cancelled, failed, pending };

    Status status = Status::pending;
    std::optional<QString> message;
    // The nonce our bridge address carried.
    std::optional<QUuid> nonce;

    bool operator==(const PlumoraWeb3SignInCallback&) const = default;

    static Status statusFromRaw(const std::optional<QString>& rawStatus);
    static std::optional<PlumoraWeb3SignInCallback> parse(const QUrl& url);

    // The bridge page for a wallet sign-in: `baseURL` without its own "mode", "return_to",
    // "nonce", "source", "code_challenge" and "code_challenge_method" items, then "mode=signin",
    // "return_to", the nonce in lower case, "source" and, when given, the PKCE challenge our
    // code exchange will prove (so a sign-in completes only through a code bound to it).
    // None when no address can be composed.
    static std::optional<QUrl> bridgeURL(const QUrl& baseURL, const QUrl& returnTo, const QUuid& nonce,
                                         const QString& codeChallenge = {});
};

// One wallet-link request as the backend reports it.
struct PlumoraWeb3LinkRequestResolution
{
    enum class Status { pending, completed, cancelled, failed, expired };

    QUuid requestID;
    Status status = Status::pending;
    // Normalised by PlumoraWalletAddress::normalized; none when missing or malformed.
    std::optional<QString> walletAddress;
    // The bridge's error text as the backend returned it.
    std::optional<QString> bridgeError;
    QDateTime expiresAt;
    std::optional<QDateTime> completedAt;

    bool operator==(const PlumoraWeb3LinkRequestResolution&) const = default;

    static Status statusFromRaw(const std::optional<QString>& rawStatus);
};

namespace PlumoraWalletAddress {

// "0x" and 40 hexadecimal digits after trimming, in lower case; anything else gives none.
std::optional<QString> normalized(const std::optional<QString>& address);

} // namespace PlumoraWalletAddress

} // namespace plumora
