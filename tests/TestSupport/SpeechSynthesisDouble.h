#pragma once

#include "TestSupport/BackendServiceDouble.h"
#include "TestSupport/LoopbackServer.h"

#include <deque>
#include <vector>

namespace plumora::testing {

// Speech synthesis on the loopback: the hosted backend's "ai-tts" function on a
// BackendServiceDouble (it needs a signed-in bearer), and the voice vendor's
// "/v1/text-to-speech/<voice>" and ".../with-timestamps" on a server of its own, whose address
// is the vendor base URL a test configures. Timed replies carry the fixture
// "speech/hello-world-timed.json" (a short WAV with the alignment of "Hello world!"); audio
// replies its WAV bytes. Every request body is kept.
class SpeechSynthesisDouble
{
public:
    static constexpr auto vendorAPIKey = "test-voice-vendor-key";

    // What the next request gets; requests beyond the scripted ones succeed.
    enum class Reply {
        success,
        unauthorized,         // 401
        creditLimit,          // 429, the daily credit body with 3600 s
        quotaLimit,           // 429, {"retry_after_seconds": 120}
        rateLimitWithoutJSON, // 429, plain text
        serverErrorEmpty,     // 500 with an empty body
        relayError,           // 200 with "x-relay-error: true"
        stall,                // never answers
        emptyAudio,           // a timed reply whose audio is empty, or an empty audio body
    };

    // Installs "ai-tts" on `backend` when one is given.
    explicit SpeechSynthesisDouble(BackendServiceDouble* backend = nullptr);

    QUrl vendorBaseUrl() const { return m_vendor.baseUrl(); }
    LoopbackServer& vendor() { return m_vendor; }

    void scriptBackend(Reply reply) { m_backendScript.push_back(reply); }
    void scriptVendor(Reply reply) { m_vendorScript.push_back(reply); }
    // Real time waited before each answer, so that requests overlap.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    // The bodies "ai-tts" received, in order (anonymous callers included).
    const std::vector<Json>& backendBodies() const { return m_backendBodies; }
    std::vector<RecordedRequest> vendorRequests() const { return m_vendor.requests(); }

    static QByteArray timedReplyBytes();
    static QByteArray audioBytes();

private:
    ScriptedReply answerBackend(const QString& userId, const RecordedRequest& request);
    ScriptedReply answerVendor(const RecordedRequest& request);
    ScriptedReply answer(Reply reply, bool timed) const;

    LoopbackServer m_vendor;
    std::deque<Reply> m_backendScript;
    std::deque<Reply> m_vendorScript;
    std::vector<Json> m_backendBodies;
    std::chrono::milliseconds m_delay{0};
};

} // namespace plumora::testing
