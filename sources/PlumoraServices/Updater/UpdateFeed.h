#pragma once

#include "PlumoraServices/Updater/UpdateEngine.h"

#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <cstdint>
#include <exception>

namespace plumora {

// An update cycle that cannot go on; carries what the owner is told.
class UpdateFailure : public std::exception
{
public:
    UpdateFailure(UpdateErrorCode code, QString message)
        : m_error{.code = code, .message = std::move(message)}
    {
    }
    const UpdateError& error() const { return m_error; }
    const char* what() const noexcept override { return "update failure"; }

private:
    UpdateError m_error;
};

// Where update bytes may come from: https only. Plain http to this machine is allowed only when
// `allowLoopbackHttp` is set, which tests do to reach their loopback servers.
bool isAcceptableUpdateAddress(const QUrl& url, bool allowLoopbackHttp);

// The release the feed offers, checked.
struct UpdateFeedRelease
{
    QString displayVersion;
    std::int64_t build = 0;
    QUrl artifactUrl;        // absolute, acceptable
    std::int64_t length = 0; // exact size of the artifact in bytes
    QByteArray signature;    // raw Ed25519 signature of the artifact's bytes
    std::int64_t sequence = 0;
    QDateTime expiresAt;

    UpdateItem item() const { return {displayVersion, QString::number(build)}; }
};

struct UpdateFeedLimits
{
    std::int64_t maxArtifactBytes = 0;
    bool allowLoopbackHttp = false;
};

// What a feed must prove before its release is believed: that the key signed it, that it is
// not past its expiry (a feed frozen by whoever sits between us and the server), and that it
// is not older than the newest feed read before (a replay).
struct UpdateFeedTrust
{
    QByteArray publicKey; // raw 32-byte Ed25519 key
    QDateTime now;
    std::int64_t newestSequenceRead = 0;
};

// Reads the feed document:
//   {"version": "0.2.0", "build": 12, "url": "fablewisp-12.tar.gz", "length": 1234,
//    "signature": "<base64 of the 64-byte Ed25519 signature of the artifact>",
//    "sequence": 40, "expires_at": <seconds since 1970-01-01 UTC>,
//    "feed_signature": "<base64 of the Ed25519 signature of updateFeedSignedBytes>"}
// The publisher raises "sequence" with every feed it signs and sets "expires_at" a few days
// ahead, re-signing before it passes. A relative "url" is resolved against the feed's own
// address. No feed has been published without the feed signature, so one without it is
// refused. Throws UpdateFailure: staleFeed for an expired feed or a sequence below
// `trust.newestSequenceRead` (the same sequence again is the same feed fetched again).
UpdateFeedRelease decodeUpdateFeed(const QByteArray& bytes, const QUrl& feedUrl,
                                   const UpdateFeedLimits& limits, const UpdateFeedTrust& trust);

// The bytes "feed_signature" covers: the document's other members as compact JSON, keys in
// sorted order, strings in UTF-8 with only the escapes JSON requires. The publisher signs them.
QByteArray updateFeedSignedBytes(Json document);

} // namespace plumora
