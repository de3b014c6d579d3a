#include "PlumoraServices/Backend/SupabaseAgentLLMService.h"

#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/EdgeFunctionCall.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace plumora {

const char* AgentLLMServiceError::what() const noexcept
{
    switch (kind) {
    case Kind::server:
        return "the language model proxy answered with an error status";
    case Kind::notSignedIn:
        return "not signed in";
    case Kind::network:
        break;
    }
    return "the language model proxy could not be reached";
}

SupabaseAgentLLMService::SupabaseAgentLLMService(std::shared_ptr<BackendClient> client)
    : m_client(std::move(client))
{
}

AgentLLMServiceError SupabaseAgentLLMService::classify(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AgentLLMServiceError& service) {
        return service;
    } catch (const BackendError& backend) {
        // An answer's status, whatever it says; our own time-out has none.
        if (backend.status()) {
            AgentLLMServiceError error = AgentLLMServiceError::server(*backend.status());
            error.message = backend.serverMessage().left(300);
            return error;
        }
    } catch (...) {
    }
    return AgentLLMServiceError::network();
}

QCoro::Task<QByteArray> SupabaseAgentLLMService::send(QByteArray chatCompletionsRequestJSON) const
{
    if (EdgeFunctionCall::lacksSession(m_client))
        throw AgentLLMServiceError::notSignedIn();
    BackendHttpReply reply;
    try {
        reply = co_await EdgeFunctionCall::invoke(m_client, QStringLiteral("llm-proxy"),
                                                  std::move(chatCompletionsRequestJSON),
                                                  "application/octet-stream");
    } catch (...) {
        if (EdgeFunctionCall::needsSignIn(std::current_exception()))
            throw AgentLLMServiceError::notSignedIn();
        throw classify(std::current_exception());
    }
    if (reply.status != 200) {
        AgentLLMServiceError error = AgentLLMServiceError::server(reply.status);
        // The server's own sentence, bounded: it reaches the user's chat.
        const QJsonDocument answer = QJsonDocument::fromJson(reply.body);
        if (answer.isObject())
            error.message = answer.object().value(QStringLiteral("message")).toString().left(300);
        throw error;
    }
    co_return reply.body;
}

} // namespace plumora
