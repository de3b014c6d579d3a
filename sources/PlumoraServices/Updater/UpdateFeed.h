#pragma once

#include "PlumoraServices/Updater/UpdateEngine.h"

#include <QByteArray>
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

    UpdateItem item() const { return {displayVersion, QString::number(build)}; }
};

struct UpdateFeedLimits
{
    std::int64_t maxArtifactBytes = 0;
    bool allowLoopbackHttp = false;
};

// Reads the feed document:
//   {"version": "0.2.0", "build": 12, "url": "fablewisp-12.tar.gz", "length": 1234,
//    "signature": "<base64 of the 64-byte Ed25519 signature>"}
// A relative "url" is resolved against the feed's own address. Throws UpdateFailure.
UpdateFeedRelease decodeUpdateFeed(const QByteArray& bytes, const QUrl& feedUrl,
                                   const UpdateFeedLimits& limits);

} // namespace plumora
