#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <QNetworkRequest>

#include <qcoro/qcorotask.h>

#include <chrono>

class QNetworkAccessManager;

namespace plumora {

// The vendor's request made from an "ai-tts" body.
struct LocalVendorSpeechRequest
{
    QNetworkRequest request; // address with its query, headers (the key among them)
    QByteArray body;
};

// Sends an "ai-tts" request on to the voice vendor with the caller's voice options, as the
// hosted function does, and answers with what the vendor answered. A vendor that fails or
// cannot be reached is answered in the relay's failure form (200 with "x-relay-error: true"),
// but for a rate limit (429), which passes through so the client backs off. Main thread.
class LocalSpeechVendorRelay
{
public:
    static constexpr auto defaultModel = "eleven_flash_v2_5";
    static constexpr auto defaultOutputFormat = "mp3_44100_128";
    // The vendor's own address, for a key given without one.
    static constexpr auto defaultBaseUrl = "https://api.elevenlabs.io";
    // The vendor fails after this long without data, and after the second limit overall.
    static constexpr std::chrono::seconds idleTimeout{30};
    static constexpr std::chrono::seconds overallTimeout{45};

    LocalSpeechVendorRelay(LocalSpeechSettings settings, Clock& clock, QNetworkAccessManager& network);

    // Whether a vendor key is set; without one speech is made on this machine.
    bool isConfigured() const { return !m_settings.vendorApiKey.isEmpty(); }

    // `body` is the "ai-tts" body, already checked to hold text and a voice.
    QCoro::Task<LocalReply> relay(Json body, bool timed);

    // The vendor request for `body`; pure.
    static LocalVendorSpeechRequest makeRequest(const Json& body, bool timed,
                                                const LocalSpeechSettings& settings);
    // The relay's failure form; `message` never holds the key.
    static LocalReply relayFailure(const QString& message);

private:
    LocalSpeechSettings m_settings;
    Clock& m_clock;
    QNetworkAccessManager& m_network;
};

} // namespace plumora
