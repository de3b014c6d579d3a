#include "TestSupport/VoiceVendorDouble.h"

#include "TestSupport/Fixtures.h"

#include <QFile>

namespace plumora::testing {

VoiceVendorDouble::VoiceVendorDouble()
{
    m_server.on("POST", PathPattern::prefix(QStringLiteral("/v1/text-to-speech/")),
                [this](const RecordedRequest& request) { return answer(request); });
}

QByteArray VoiceVendorDouble::timedReplyBytes()
{
    QFile file(fixturePath(QStringLiteral("speech/hello-world-timed.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray VoiceVendorDouble::audioBytes()
{
    const Json reply = parseJson(timedReplyBytes());
    return QByteArray::fromBase64(QByteArray::fromStdString(reply.at("audio_base64").get<std::string>()));
}

ScriptedReply VoiceVendorDouble::answer(const RecordedRequest& request)
{
    if (request.header("xi-api-key") != apiKey)
        return ScriptedReply::json(
            Json{{"detail", {{"status", "invalid_api_key"}, {"message", "Invalid API key"}}}}, 401);
    if (!m_rawScript.empty()) {
        const ReplyFunction raw = std::move(m_rawScript.front());
        m_rawScript.pop_front();
        return raw(request);
    }
    Reply reply = Reply::success;
    if (!m_script.empty()) {
        reply = m_script.front();
        m_script.pop_front();
    }
    return answer(reply, request.path.endsWith(QLatin1String("/with-timestamps"))).afterDelay(m_delay);
}

ScriptedReply VoiceVendorDouble::answer(Reply reply, bool timed) const
{
    switch (reply) {
    case Reply::success:
        return timed ? ScriptedReply::text(timedReplyBytes(), 200, "application/json")
                     : ScriptedReply::text(audioBytes(), 200, "audio/wav");
    case Reply::unauthorized:
        return ScriptedReply::json(Json{{"error", "unauthorized"}}, 401);
    case Reply::quotaLimit:
        return ScriptedReply::json(Json{{"retry_after_seconds", 120}}, 429);
    case Reply::rateLimitWithoutJSON:
        return ScriptedReply::text("Too Many Requests", 429);
    case Reply::serverErrorEmpty:
        return ScriptedReply::text({}, 500);
    case Reply::stall:
        return ScriptedReply::noAnswer();
    case Reply::emptyAudio:
        return timed ? ScriptedReply::json(Json{{"audio_base64", ""}})
                     : ScriptedReply::text({}, 200, "audio/wav");
    }
    return ScriptedReply::empty(500);
}

} // namespace plumora::testing
