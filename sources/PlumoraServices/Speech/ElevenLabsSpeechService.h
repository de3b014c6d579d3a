#pragma once

#include "PlumoraAppSupport/AsyncResultFanout.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraServices/Speech/ElevenLabsBackendExchange.h"
#include "PlumoraServices/Speech/ElevenLabsDirectExchange.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechRequests.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechTypes.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace plumora {

class AppPaths;
class BackendClient;
class SpeechReplyCache;
class PlumoraDiagnosticsStore;
class PlumoraSecretStore;
class SerialWorker;
struct PlumoraRuntimeConfig;

// Turns one line of companion text into speech at the voice vendor: timed speech (audio with a
// start and end time per character, for lip sync) or audio only. A signed-in user's requests
// go through the hosted backend's "ai-tts" function; without a backend, or with a vendor
// configuration fixed at construction, they go straight to the vendor with its key. Replies are
// cached on disk, identical requests in flight share one exchange, and a timed request that
// failed with a service error fails at once for 60 seconds. Main thread; file work runs on the
// service's own serial worker.
class ElevenLabsSpeechService : public QObject
{
    Q_OBJECT

public:
    using RequestKind = ElevenLabsSpeechRequestKind;
    using RuntimeConfig = ElevenLabsSpeechRuntimeConfig;
    using CachePolicy = ElevenLabsSpeechCachePolicy;
    using ServiceError = ElevenLabsSpeechServiceError;
    using TimedSpeech = ElevenLabsTimedSpeech;

    // Where the onboarding speaks; its backend failures fall back to the direct route.
    static constexpr auto onboardingSurface = "onboardingCompanion";
    static constexpr auto cacheFolderName = "ElevenLabsSpeech";
    static constexpr auto diagnosticsCategory = "tts";
    static constexpr std::chrono::seconds timedFailureBackoff{60};

    struct Setup
    {
        Clock& clock;
        // The hosted backend's client over the shared session; none without a backend.
        std::shared_ptr<BackendClient> client;
        // The backend's speech function serves callers with the install's key alone (the local
        // backend does, rate-limited), so a line is sent before anyone signs in.
        bool backendSpeaksSignedOut = false;
        // A vendor configuration fixed here always takes the direct route, and nothing is loaded.
        std::optional<RuntimeConfig> runtimeConfigOverride;
        // The cache folder; none: defaultCacheDirectory(paths) when paths are given.
        std::optional<QString> cacheDirectoryOverride;
        const AppPaths* paths = nullptr;
        CachePolicy cachePolicy = CachePolicy::enabled;
        // The merged runtime configuration (environment, then the user's file); read when the
        // direct route first needs the vendor settings. None: nothing configured.
        std::function<PlumoraRuntimeConfig()> loadRuntimeConfig;
        // Holds the vendor key under "elevenlabs-api-key" when the configuration has none.
        PlumoraSecretStore* secretStore = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The system's time zone, sent with backend requests; QTimeZone's system zone unless given.
        std::function<QString()> timeZoneID;
    };

    explicit ElevenLabsSpeechService(Setup setup, QObject* parent = nullptr);
    ~ElevenLabsSpeechService() override;

    // The application's service: the cache under the user's caches folder, the vendor settings
    // from the process's environment and the user's runtime configuration, then the secret store.
    static std::unique_ptr<ElevenLabsSpeechService>
    makeForApplication(Clock& clock, std::shared_ptr<BackendClient> client, bool backendSpeaksSignedOut,
                       const AppPaths& paths, QProcessEnvironment environment, QStringList arguments,
                       PlumoraSecretStore* secretStore, PlumoraDiagnosticsStore* diagnostics);

    // Audio with its character alignments. Throws ServiceError, or a transport error
    // (BackendError, ElevenLabsSpeechTransportError) unchanged.
    QCoro::Task<TimedSpeech> synthesizeTimedSpeech(QString text, QString voiceID,
                                                   std::optional<QString> voiceConfig, QString companionID,
                                                   QString surface);
    QCoro::Task<QByteArray> synthesizeSpeech(QString text, QString voiceID,
                                             std::optional<QString> voiceConfig, QString companionID,
                                             QString surface);
    // Loads the vendor settings ahead of the first direct request; the backend route needs
    // none. A failure is dropped and the next request loads again.
    QCoro::Task<> warmRuntimeConfig();
    // warmRuntimeConfig() on a task of its own, for start-up.
    void startWarmingRuntimeConfig();

    // "ElevenLabsSpeech" under the user's caches folder.
    static QString defaultCacheDirectory(const AppPaths& paths);
    // The system's time zone in IANA form.
    static QString systemTimeZoneID();

    // The vendor settings: the override, the loaded ones, or a fresh load (throws missingAPIKey).
    QCoro::Task<RuntimeConfig> resolvedRuntimeConfig();
    const std::optional<RuntimeConfig>& cachedRuntimeConfig() const { return m_cachedRuntimeConfig; }
    // The remembered failure of the timed request with this key while it has not expired; an
    // expired entry is forgotten.
    std::optional<ServiceError> activeTimedFailureBackoff(const QString& key);
    // Waits until the cache's file work queued so far is done.
    QCoro::Task<> flushCacheWork();

private:
    template <typename Value> struct SharedOutcome
    {
        std::optional<Value> value;
        std::exception_ptr error;
    };
    template <typename Value>
    using InFlightTable = std::map<QString, std::shared_ptr<AsyncResultFanout<SharedOutcome<Value>>>>;
    using Exchange = std::function<QCoro::Task<QByteArray>()>;

    QCoro::Task<TimedSpeech> timedViaSupabase(QString text, QString voiceID,
                                              std::optional<QString> voiceConfig, QString companionID,
                                              QString surface);
    QCoro::Task<TimedSpeech> timedDirect(QString text, QString voiceID, std::optional<QString> voiceConfig);
    QCoro::Task<QByteArray> audioViaSupabase(QString text, QString voiceID,
                                             std::optional<QString> voiceConfig, QString companionID,
                                             QString surface);
    QCoro::Task<QByteArray> audioDirect(QString text, QString voiceID, std::optional<QString> voiceConfig);

    QCoro::Task<ElevenLabsSpeechRequestContext>
    makeRequestContext(QString text, QString voiceID, std::optional<QString> voiceConfig, RequestKind kind);
    QCoro::Task<RuntimeConfig> loadRuntimeConfig();

    // Cache lookup, back-off, sharing and storing around one timed exchange.
    QCoro::Task<TimedSpeech> keyedTimedSpeech(QString key, Exchange exchange);
    QCoro::Task<QByteArray> keyedAudio(QString key, Exchange exchange);
    TimedSpeech decodeTimedReply(const QByteArray& bytes);

    template <typename Value, typename Body>
    QCoro::Task<Value> shareRequest(InFlightTable<Value>& table, QString key, Body body);

    QCoro::Task<QByteArray> readCache(QString key, RequestKind kind);
    QCoro::Task<> storeCache(QByteArray bytes, QString key, RequestKind kind);
    QCoro::Task<> removeCache(QString key, RequestKind kind);

    void recordBackendRouteFailure(std::exception_ptr failure);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);

    Clock& m_clock;
    std::optional<RuntimeConfig> m_runtimeConfigOverride;
    std::function<PlumoraRuntimeConfig()> m_loadRuntimeConfig;
    PlumoraSecretStore* m_secretStore;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::function<QString()> m_timeZoneID;
    ElevenLabsBackendExchange m_backend;
    ElevenLabsDirectExchange m_direct;
    std::optional<RuntimeConfig> m_cachedRuntimeConfig;
    // None with the cache off or no folder to put it in.
    std::shared_ptr<SpeechReplyCache> m_cache;
    std::unique_ptr<SerialWorker> m_cacheWorker;
    InFlightTable<TimedSpeech> m_inFlightTimedSpeech;
    InFlightTable<QByteArray> m_inFlightAudio;
    std::map<QString, ElevenLabsTimedFailureBackoffEntry> m_timedFailureBackoffEntries;
};

} // namespace plumora
