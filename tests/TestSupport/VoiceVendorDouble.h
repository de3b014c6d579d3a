#pragma once

#include "TestSupport/LoopbackServer.h"

#include <chrono>
#include <deque>
#include <vector>

namespace plumora::testing {

// The voice vendor's text-to-speech on the loopback: "/v1/text-to-speech/<voice>" and
// ".../with-timestamps", at the base URL a test configures (in the client's direct route, or
// in the local backend's speech settings, which relay "ai-tts" here). It wants the header
// "xi-api-key: <apiKey>". Timed replies carry the fixture "speech/hello-world-timed.json" (a
// short WAV with the alignment of "Hello world!"); audio replies its WAV bytes.
class VoiceVendorDouble
{
public:
    static constexpr auto apiKey = "test-voice-vendor-key";

    // What the next request gets; requests beyond the scripted ones succeed.
    enum class Reply {
        success,
        unauthorized,         // 401
        quotaLimit,           // 429, {"retry_after_seconds": 120}
        rateLimitWithoutJSON, // 429, plain text
        serverErrorEmpty,     // 500 with an empty body
        stall,                // never answers
        emptyAudio,           // a timed reply whose audio is empty, or an empty audio body
    };

    VoiceVendorDouble();

    QUrl baseUrl() const { return m_server.baseUrl(); }
    LoopbackServer& server() { return m_server; }

    void script(Reply reply) { m_script.push_back(reply); }
    // The next request gets `reply` as it stands (a hostile body), before any scripted Reply.
    void scriptReply(ReplyFunction reply) { m_rawScript.push_back(std::move(reply)); }
    // Real time waited before each answer, so that requests overlap.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    std::vector<RecordedRequest> requests() const { return m_server.requests(); }

    static QByteArray timedReplyBytes();
    static QByteArray audioBytes();

private:
    ScriptedReply answer(const RecordedRequest& request);
    ScriptedReply answer(Reply reply, bool timed) const;

    LoopbackServer m_server;
    std::deque<Reply> m_script;
    std::deque<ReplyFunction> m_rawScript;
    std::chrono::milliseconds m_delay{0};
};

} // namespace plumora::testing
