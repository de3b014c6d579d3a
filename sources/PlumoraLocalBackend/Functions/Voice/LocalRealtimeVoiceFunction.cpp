#include "PlumoraLocalBackend/Functions/Voice/LocalRealtimeVoiceFunction.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgent.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentTokens.h"

#include <QPointer>

#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace plumora {

namespace {

struct StartRequest
{
    QString companionId;
    bool isOnboarding = false;
};

std::optional<StartRequest> startRequestOf(const Json& body)
{
    if (!body.is_object())
        return std::nullopt;
    try {
        const auto companion = readRequired<QString>(body, "companion_id");
        const auto intent = readRequired<QString>(body, "intent");
        const bool onboarding = readRequired<bool>(body, "is_onboarding");
        if (companion.trimmed().isEmpty() || companion.size() > 200 ||
            intent != QLatin1String("start_session"))
            return std::nullopt;
        return StartRequest{companion, onboarding};
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

LocalReply refusal(int status, const char* code, const QString& message)
{
    return LocalReply::json({{"error", message}, {"code", code}}, status);
}

// The port this request reached, from its Host header; only a loopback host is believed, since
// the address handed back must lead to this backend and nowhere else.
std::optional<quint16> loopbackPortOf(const LocalRequest& request)
{
    const QUrl host(QStringLiteral("http://") + QString::fromLatin1(request.header("Host")));
    if (!host.isValid() || host.port() <= 0 ||
        (host.host() != QLatin1String("127.0.0.1") && host.host() != QLatin1String("localhost")))
        return std::nullopt;
    return quint16(host.port());
}

} // namespace

LocalFunctions::Handler localRealtimeVoiceFunction(LocalBackendStore& store, Clock& clock,
                                                   LocalVoiceAgent& agent)
{
    return [&store, &clock, &agent](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (!caller.isSignedIn())
            co_return refusal(401, "unauthorized", QStringLiteral("Sign in to start a voice conversation."));
        const std::optional<StartRequest> start = startRequestOf(request.jsonOrNull());
        if (!start)
            co_return refusal(
                400, "bad_request",
                QStringLiteral("Send companion_id, intent \"start_session\" and is_onboarding."));
        const std::optional<quint16> port = loopbackPortOf(request);
        if (!port)
            co_return refusal(400, "bad_request",
                              QStringLiteral("The voice agent is reached on loopback only."));
        QPointer<LocalVoiceAgent> live(&agent);
        QCoro::Task<bool> asking = agent.canServe();
        const bool serves = co_await std::move(asking);
        if (!serves || !live)
            co_return refusal(503, "provider_unavailable",
                              QStringLiteral("Voice conversations need a speech model and espeak-ng on this "
                                             "computer."));
        const QString token = LocalVoiceAgentTokens(store).issue(caller.userId, start->companionId,
                                                                 start->isOnboarding, clock.now());
        QUrl address;
        address.setScheme(QStringLiteral("ws"));
        address.setHost(QStringLiteral("127.0.0.1"));
        address.setPort(*port);
        address.setPath(QStringLiteral("/voice-agent/v1/conversation"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), token);
        address.setQuery(query);
        co_return LocalReply::json({{"provider", "local"},
                                    {"signed_url", address.toString(QUrl::FullyEncoded).toStdString()},
                                    {"expires_in_seconds", LocalVoiceAgentTokens::lifetime.count()}});
    };
}

} // namespace plumora
