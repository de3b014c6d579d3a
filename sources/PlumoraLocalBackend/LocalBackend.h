#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace plumora {

class LocalAuthService;
class LocalBackendArea;
class LocalBackendStore;
class LocalFunctions;
class LocalJwt;
class LocalRealtimeHub;
class LocalRestService;
class LocalStorageService;
class LocalVoiceAgent;

// The hosted backend's wire protocol, served from this machine: auth ("/auth/v1"), tables and
// RPC ("/rest/v1"), storage ("/storage/v1"), functions ("/functions/v1") and the realtime hub
// ("/realtime/v1/websocket", carried by the transport). It owns the database and every area;
// LocalBackendServer carries it over loopback HTTP, tests may call handle() directly.
// One thread: the one it is made on (LocalBackendThread's in the program).
class LocalBackend : public QObject
{
    Q_OBJECT

public:
    // Opens (or creates) the database; throws LocalStoreError when it cannot.
    LocalBackend(LocalBackendOptions options, Clock& clock, QNetworkAccessManager& network,
                 QObject* parent = nullptr);
    ~LocalBackend() override;

    // Answers one request as the server would: the per-install key is checked, the caller is
    // identified from the bearer, and the area under the path answers.
    QCoro::Task<LocalReply> handle(LocalRequest request);
    // Whether `key` is this install's key (constant-time).
    bool acceptsKey(const QByteArray& key) const;

    const LocalBackendOptions& options() const { return m_options; }
    Clock& clock() const { return m_clock; }
    // Where functions reach the engines they relay to (the voice vendor, a chat model).
    QNetworkAccessManager& network() const { return m_network; }
    LocalBackendStore& store() const { return *m_store; }
    LocalJwt& jwt() const { return *m_jwt; }
    LocalAuthService& auth() const { return *m_auth; }
    LocalRestService& rest() const { return *m_rest; }
    LocalStorageService& storage() const { return *m_storage; }
    LocalRealtimeHub& realtime() const { return *m_realtime; }
    LocalFunctions& functions() const { return *m_functions; }
    // The voice agent's conversations, which the catalog installs beside the functions.
    LocalVoiceAgent* voiceAgent() const { return m_voiceAgent; }
    void setVoiceAgent(LocalVoiceAgent* agent) { m_voiceAgent = agent; }

    // Serves `prefix` ("/test/v1") from `area` too, after the built-in areas: the transport's
    // tests and benchmarks reach handlers of their own through it. The area outlives the backend.
    void addArea(QString prefix, LocalBackendArea& area);

private:
    LocalBackendOptions m_options;
    Clock& m_clock;
    QNetworkAccessManager& m_network;
    std::unique_ptr<LocalBackendStore> m_store;
    std::unique_ptr<LocalJwt> m_jwt;
    std::unique_ptr<LocalAuthService> m_auth;
    std::unique_ptr<LocalRealtimeHub> m_realtime;
    std::unique_ptr<LocalRestService> m_rest;
    std::unique_ptr<LocalStorageService> m_storage;
    std::unique_ptr<LocalFunctions> m_functions;
    LocalVoiceAgent* m_voiceAgent = nullptr;
    std::vector<std::pair<QString, LocalBackendArea*>> m_extraAreas;
};

} // namespace plumora
