#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>

namespace plumora {

class BackendClient;

// Why a language-model call failed.
struct AgentLLMServiceError : std::exception
{
    enum class Kind {
        server,      // answered with a status other than 200
        notSignedIn, // no backend, no session, a failed refresh, or refused again after it
        network,     // the connection, the client's time-out
    };

    Kind kind = Kind::network;
    // The answer's status, for server.
    int status = 0;
    // What the server said of it, when its answer was {"message": text}; shown to the user.
    QString message;

    static AgentLLMServiceError server(int status) { return {Kind::server, status}; }
    static AgentLLMServiceError notSignedIn() { return {Kind::notSignedIn, 0}; }
    static AgentLLMServiceError network() { return {Kind::network, 0}; }

    AgentLLMServiceError(Kind kind, int status) : kind(kind), status(status) {}
    const char* what() const noexcept override;
    bool operator==(const AgentLLMServiceError& other) const
    {
        return kind == other.kind && status == other.status;
    }
};

// The browser agent's language model behind the backend's "llm-proxy" function: a complete
// chat-completions request goes out as it is, and the answer comes back as it is. Holds no
// credentials of the model; the user's session authorises each call. Main thread.
class SupabaseAgentLLMService
{
public:
    static constexpr std::chrono::seconds requestTimeout{120};

    // `client` may be null (no backend configured).
    explicit SupabaseAgentLLMService(std::shared_ptr<BackendClient> client);

    // Posts `chatCompletionsRequestJSON` unchanged as "application/octet-stream" and returns
    // the body of a 200 answer unchanged. Throws only AgentLLMServiceError.
    QCoro::Task<QByteArray> send(QByteArray chatCompletionsRequestJSON) const;

    static AgentLLMServiceError classify(std::exception_ptr error);

private:
    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
