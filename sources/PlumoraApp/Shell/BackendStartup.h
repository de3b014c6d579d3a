#pragma once

#include "PlumoraApp/Shell/BackendStartupSteps.h"
#include "PlumoraApp/ShellHosts/BackendChoice.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Configuration/LocalBackendConfiguration.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace plumora {

class AppPaths;
class LocalBackendThread;
class PlumoraSecretStore;

// The backend this run talks to, chosen before any backend client exists. A runtime
// configuration with a hosted address keeps it. Without one, the local backend runs in this
// process on the install's 127.0.0.1 port (chosen once, kept in the application-support
// folder, another only when it is busy), from its database in the application-support folder, and the
// configuration's address and key point at it, so every client (auth, tables, storage,
// realtime, functions) talks to it unchanged. A local backend that cannot start (its database
// held by another program, made by a newer version or damaged) leaves the configuration without
// a backend: the program runs signed out, the log says why, and choice() carries the plain words
// the sign-in page shows. The local backend runs on a thread of its own (LocalBackendThread):
// the program reaches it over its socket only, so its queries never hold the main thread.
// Main thread.
class BackendStartup
{
public:
    struct Parts
    {
        // Bounds the held connections; the local backend keeps a clock of its own.
        Clock& clock;
        const AppPaths& paths;
        // The program's secret store: the local backend's keys, the chat model's and the voice
        // vendor's.
        PlumoraSecretStore& secrets;
        // Has the install's keys (InstallKeyLoading in the program).
        LocalBackendKeyLoading& keys;
        // Starts the transport listening (InstallPortListening in the program).
        LocalBackendListening& listening;
        // Makes what the local backend's voice agent hears with; none made: it serves no
        // conversation.
        SpeechRecognitionEngineFactory& speechRecognition;
        // Where the local backend looks for a chat model server when none is configured
        // (LocalChatModelSettings::usualLocalServers() in the program); empty: nowhere.
        QList<QUrl> chatModelDiscovery;
        // How long the local backend holds its callers' connections before it serves them:
        // zero serves from its start. The program holds them until its first companion frame
        // (serveLocalRequests()); this bounds a start that draws none.
        Duration localRequestsHeldUpTo{0};
    };

    // Chooses and, for the local backend, starts it; never throws for a backend that cannot start.
    // `jumped`: what the program's clock has jumped so far, which the backend's starts from.
    static QCoro::Task<std::unique_ptr<BackendStartup>> start(PlumoraRuntimeConfig config, Parts parts,
                                                              Duration jumped = Duration::zero());
    ~BackendStartup();

    BackendStartup(const BackendStartup&) = delete;
    BackendStartup& operator=(const BackendStartup&) = delete;

    // The configuration the backend clients are built from: the given one, pointed at the local
    // backend when it runs.
    const PlumoraRuntimeConfig& runtimeConfig() const { return m_config; }
    const BackendChoice& choice() const { return m_choice; }
    // The running local backend's thread; none unless choice() is local.
    const LocalBackendThread* localBackend() const { return m_backend.get(); }
    // The options the local backend was started with; empty unless choice() is local.
    const LocalBackendOptions& localOptions() const { return m_localOptions; }
    // Serves the local backend's held connections now, before the bound; harmless when none
    // are held. Queued to its thread.
    void serveLocalRequests();
    // The program's clock jumped by `by` (zero: the computer woke): the local backend's follows.
    void programClockMoved(Duration by);

    // Whether `config` names no hosted backend address, so the local one is wanted.
    static bool wantsLocalBackend(const PlumoraRuntimeConfig& config);
    // The local backend's database in the application-support folder, where the stand-alone
    // fablewisp-local-backend finds it too.
    static QString databasePath(const AppPaths& paths);

private:
    BackendStartup(PlumoraRuntimeConfig config, Clock& clock);
    QCoro::Task<> startLocal(Parts parts, Duration jumped);
    void giveUpLocal(const char* step, const QString& detail, QString reason);

    PlumoraRuntimeConfig m_config;
    Clock& m_clock;
    // The bound of the held connections, while it runs.
    std::optional<Clock::TimerId> m_serveBound;
    BackendChoice m_choice;
    LocalBackendOptions m_localOptions;
    std::unique_ptr<LocalBackendThread> m_backend;
};

} // namespace plumora
