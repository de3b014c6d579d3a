#include "PlumoraLocalBackend/Functions/Chat/LocalChatFunction.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionRequest.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"

namespace plumora {

namespace {

const QByteArray chatEventStreamType = "text/event-stream";

LocalReply chatNeedsSignIn()
{
    return LocalReply::json({{"code", "UNAUTHORIZED"}, {"message", "Missing user session"}}, 401);
}

LocalReply chatBadRequest(const QString& reason)
{
    return LocalReply::json({{"code", "BAD_REQUEST"}, {"message", reason}}, 400);
}

} // namespace

LocalChatFunction::LocalChatFunction(LocalChatModelSettings settings, Clock& clock,
                                     QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_clock(clock), m_network(network), m_model(std::move(settings), clock, network)
{
}

LocalChatFunction::~LocalChatFunction() = default;

QCoro::Task<LocalReply> LocalChatFunction::handle(LocalRequest request, LocalCaller caller)
{
    if (!caller.isSignedIn())
        co_return chatNeedsSignIn();
    OrderedJson clientBody;
    try {
        // Read in order: the tools' parameters go on to the model as the client declared them.
        clientBody =
            OrderedJson::parse(request.body.constData(), request.body.constData() + request.body.size());
        // Checked before the model is looked for, so a bad body is told so whatever the model.
        localChatCompletionRequest(clientBody, QString());
    } catch (const std::exception&) {
        co_return chatBadRequest(QStringLiteral("The request needs a JSON object with a list of messages."));
    }

    const std::optional<LocalChatEndpoint> endpoint = co_await m_model.endpoint();
    if (!endpoint)
        co_return LocalReply::bytes(LocalChatStreamFrames::noModelReply(), chatEventStreamType);

    auto stream = std::make_shared<LocalReplyStream>();
    // The relay writes only from network events, after the caller has taken the stream.
    new LocalChatRelay(
        LocalChatRelay::Parts{.model = m_model,
                              .endpoint = *endpoint,
                              .completionRequest = localChatCompletionRequest(clientBody, endpoint->model),
                              .stream = stream,
                              .network = m_network,
                              .clock = m_clock,
                              .bounds = m_bounds},
        this);
    co_return LocalReply::streamed(std::move(stream), chatEventStreamType);
}

} // namespace plumora
