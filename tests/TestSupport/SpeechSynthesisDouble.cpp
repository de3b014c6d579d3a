#include "TestSupport/SpeechSynthesisDouble.h"

#include "TestSupport/Fixtures.h"

#include <QFile>

namespace plumora::testing {

SpeechSynthesisDouble::SpeechSynthesisDouble(BackendServiceDouble* backend)
{
    if (backend)
        backend->addFunctionReply(QStringLiteral("ai-tts"),
                                  [this](const QString& userId, const RecordedRequest& request) {
                                      return answerBackend(userId, request);
                                  });
    m_vendor.on("POST", PathPattern::prefix(QStringLiteral("/v1/text-to-speech/")),
                [this](const RecordedRequest& request) { return answerVendor(request); });
}

QByteArray SpeechSynthesisDouble::timedReplyBytes()
{
    QFile file(fixturePath(QStringLiteral("speech/hello-world-timed.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray SpeechSynthesisDouble::audioBytes()
{
    const Json reply = parseJson(timedReplyBytes());
    return QByteArray::fromBase64(QByteArray::fromStdString(reply.at("audio_base64").get<std::string>()));
}

ScriptedReply SpeechSynthesisDouble::answerBackend(const QString& userId, const RecordedRequest& request)
{
    Json body;
    try {
        body = request.json();
    } catch (const DecodeError&) {
        return ScriptedReply::json(Json{{"error", "bad_json"}}, 400);
    }
    m_backendBodies.push_back(body);
    if (userId.isEmpty())
        return ScriptedReply::json(Json{{"error", "unauthorized"}}, 401);
    Reply reply = Reply::success;
    if (!m_backendScript.empty()) {
        reply = m_backendScript.front();
        m_backendScript.pop_front();
    }
    const bool timed = body.is_object() && body.value("request_kind", std::string()) == "timed";
    return answer(reply, timed).afterDelay(m_delay);
}

ScriptedReply SpeechSynthesisDouble::answerVendor(const RecordedRequest& request)
{
    if (request.header("xi-api-key") != vendorAPIKey)
        return ScriptedReply::json(
            Json{{"detail", {{"status", "invalid_api_key"}, {"message", "Invalid API key"}}}}, 401);
    Reply reply = Reply::success;
    if (!m_vendorScript.empty()) {
        reply = m_vendorScript.front();
        m_vendorScript.pop_front();
    }
    return answer(reply, request.path.endsWith(QLatin1String("/with-timestamps"))).afterDelay(m_delay);
}

ScriptedReply SpeechSynthesisDouble::answer(Reply reply, bool timed) const
{
    switch (reply) {
    case Reply::success:
        return timed ? ScriptedReply::text(timedReplyBytes(), 200, "application/json")
                     : ScriptedReply::text(audioBytes(), 200, "audio/wav");
    case Reply::unauthorized:
        return ScriptedReply::json(Json{{"error", "unauthorized"}}, 401);
    case Reply::creditLimit:
        return ScriptedReply::json(Json{{"error", "credit_limit_exceeded"},
                                        {"retry_after_seconds", 3600},
                                        {"limit_type", "daily"},
                                        {"tier", "free"}},
                                   429);
    case Reply::quotaLimit:
        return ScriptedReply::json(Json{{"retry_after_seconds", 120}}, 429);
    case Reply::rateLimitWithoutJSON:
        return ScriptedReply::text("Too Many Requests", 429);
    case Reply::serverErrorEmpty:
        return ScriptedReply::text({}, 500);
    case Reply::relayError:
        return ScriptedReply::json(Json{{"message", "relay failed"}}, 200)
            .withHeader("x-relay-error", "true");
    case Reply::stall:
        return ScriptedReply::noAnswer();
    case Reply::emptyAudio:
        return timed ? ScriptedReply::json(Json{{"audio_base64", ""}})
                     : ScriptedReply::text({}, 200, "audio/wav");
    }
    return ScriptedReply::empty(500);
}

} // namespace plumora::testing
