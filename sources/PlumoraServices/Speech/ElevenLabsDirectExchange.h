#pragma once

#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>

class QNetworkAccessManager;

namespace plumora {

class Clock;
class PlumoraDiagnosticsStore;

// One request straight to the voice vendor on a network access of its own that keeps no cookie,
// never follows a redirect to another origin with the key, and gives up after a silence, an
// overall limit or a reply too large. Main thread.
class ElevenLabsDirectExchange
{
public:
    // A request fails after this long without data, and after the second limit overall.
    static constexpr std::chrono::seconds idleTimeout{30};
    static constexpr std::chrono::seconds overallTimeout{45};
    // Audio with its alignment, as base64 JSON: minutes of speech, far beyond one spoken line.
    static constexpr std::int64_t maxReplyBytes = 16 * 1024 * 1024;

    // Both outlive the exchange; `diagnostics` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit ElevenLabsDirectExchange(const Parts& parts);
    ~ElevenLabsDirectExchange();

    // The reply bytes of a 2xx status. Throws ElevenLabsSpeechServiceError (a refusal, a reply
    // without a status) or ElevenLabsSpeechTransportError (no answer, a silence, too large, cut).
    QCoro::Task<QByteArray> send(ElevenLabsSpeechRequestContext context);

private:
    Clock& m_clock;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace plumora
