#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace plumora {

// The chat-completions server replies come from, and the model asked for.
struct LocalChatEndpoint
{
    QUrl baseUrl; // ".../v1"
    QString model;

    // "<base>/chat/completions".
    QUrl completionsUrl() const;

    bool operator==(const LocalChatEndpoint&) const = default;
};

// Finds the chat model server. A configured address with a configured model is taken as it
// is; otherwise each candidate (the configured address, or the usual local ports) is asked
// for its models ("GET <base>/models") at once, each with a short time-out, and the first
// candidate in order that answers gives the endpoint: the configured model, or the server's
// first. Discovery starts with the object and runs again only when a chat request finds no
// server (nothing polls). Main thread.
class LocalChatModel : public QObject
{
    Q_OBJECT

public:
    static constexpr Duration defaultProbeTimeout = std::chrono::seconds(2);

    LocalChatModel(LocalChatModelSettings settings, Clock& clock, QNetworkAccessManager& network,
                   QObject* parent = nullptr);
    ~LocalChatModel() override;

    // The endpoint to use: the known one, else the outcome of the discovery running or of a
    // new one. None when no server answered.
    QCoro::Task<std::optional<LocalChatEndpoint>> endpoint();
    // What is known now, without asking anyone.
    const std::optional<LocalChatEndpoint>& knownEndpoint() const { return m_endpoint; }
    bool isDiscovering() const { return !m_probes.empty(); }
    // The server stopped answering: the next request looks again.
    void forget();

    // The request headers every call to the server carries (the key as a bearer, when set).
    void authorize(QNetworkRequest& request) const;
    void setProbeTimeout(Duration timeout) { m_probeTimeout = timeout; }

Q_SIGNALS:
    void discoveryFinished();

private:
    struct Probe
    {
        QUrl baseUrl;
        QPointer<QNetworkReply> reply;
        std::unique_ptr<ClockTimer> timeout;
        bool settled = false;
        std::optional<QString> model; // set when the server answered with a usable model
    };

    void discover();
    void settle(Probe& probe, std::optional<QString> model);
    void concludeIfDecided();
    std::optional<QString> modelFromList(QNetworkReply& reply) const;

    LocalChatModelSettings m_settings;
    Clock& m_clock;
    QNetworkAccessManager& m_network;
    Duration m_probeTimeout = defaultProbeTimeout;
    std::optional<LocalChatEndpoint> m_endpoint;
    std::vector<std::unique_ptr<Probe>> m_probes;
};

} // namespace plumora
