#include "PlumoraLocalBackend/Functions/Chat/LocalAgentModelProxy.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatSummary.h"

namespace plumora {

namespace {

// A browser run's page texts make long requests, and a local model is slow on them.
const LocalChatSummaryBounds agentBounds{
    .maximumDuration = std::chrono::seconds(110), .maximumBytes = 4 * 1024 * 1024, .maximumTokens = 0};

Json textOfParts(const Json& content)
{
    if (!content.is_array())
        return content;
    std::string text;
    for (const Json& part : content) {
        if (!part.is_object() || part.value("type", std::string()) != "text")
            continue;
        const auto piece = part.find("text");
        if (piece == part.end() || !piece->is_string())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += piece->get<std::string>();
    }
    return text;
}

} // namespace

Json localAgentModelRequest(const Json& clientBody)
{
    requireObject(clientBody);
    const auto messages = clientBody.find("messages");
    if (messages == clientBody.end() || !messages->is_array())
        throw JsonDecodeError("messages", "a list of messages is required");
    Json request = Json::object();
    Json out = Json::array();
    for (const Json& message : *messages) {
        if (!message.is_object())
            continue;
        Json copy = message;
        if (const auto content = copy.find("content"); content != copy.end())
            *content = textOfParts(*content);
        out.push_back(std::move(copy));
    }
    request["messages"] = std::move(out);
    if (const auto tools = clientBody.find("tools");
        tools != clientBody.end() && tools->is_array() && !tools->empty())
        request["tools"] = *tools;
    return request;
}

LocalFunctions::Handler localAgentModelProxyFunction(LocalChatModel& model, QNetworkAccessManager& network,
                                                     Clock& clock)
{
    return [&model, &network, &clock](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        Json completionRequest;
        try {
            completionRequest = localAgentModelRequest(request.json());
        } catch (const std::exception&) {
            co_return LocalFunctions::failure(
                400, "bad_request",
                QStringLiteral("The request needs a JSON object with a list of messages."));
        }
        const LocalChatCompletion completion =
            co_await localChatCompletion(model, network, clock, std::move(completionRequest), agentBounds);
        switch (completion.failure) {
        case LocalChatCompletion::Failure::noModel:
            co_return LocalFunctions::failure(503, "unavailable", LocalChatStreamFrames::noModelSentence());
        case LocalChatCompletion::Failure::failed:
            co_return LocalFunctions::failure(
                502, "model_failed", QStringLiteral("The chat model on this computer did not answer."));
        case LocalChatCompletion::Failure::none:
            break;
        }
        co_return LocalReply::bytes(completion.body, "application/json");
    };
}

} // namespace plumora
