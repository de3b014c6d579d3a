#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"
#include "PlumoraServices/Speech/SpeechReplyCache.h"

#include <QPointer>
#include <QTimeZone>

namespace plumora {

namespace {

struct TrimmedSpeechLine
{
    QString text;
    QString voiceID;
};

// The text is checked first: an empty line is no reply at all, whatever the voice.
TrimmedSpeechLine checkedSpeechLine(const QString& text, const QString& voiceID)
{
    TrimmedSpeechLine line{.text = text.trimmed(), .voiceID = voiceID.trimmed()};
    if (line.text.isEmpty())
        throw ElevenLabsSpeechServiceError::invalidResponse();
    if (line.voiceID.isEmpty())
        throw ElevenLabsSpeechServiceError::missingVoiceID();
    return line;
}

} // namespace

ElevenLabsSpeechService::ElevenLabsSpeechService(Setup setup, QObject* parent)
    : QObject(parent), m_clock(setup.clock), m_runtimeConfigOverride(std::move(setup.runtimeConfigOverride)),
      m_loadRuntimeConfig(std::move(setup.loadRuntimeConfig)), m_secretStore(setup.secretStore),
      m_diagnostics(setup.diagnostics),
      m_timeZoneID(setup.timeZoneID ? std::move(setup.timeZoneID)
                                    : &ElevenLabsSpeechService::systemTimeZoneID),
      m_backend({.client = std::move(setup.client),
                 .speaksSignedOut = setup.backendSpeaksSignedOut,
                 .diagnostics = setup.diagnostics}),
      m_direct({.clock = setup.clock, .diagnostics = setup.diagnostics})
{
    std::optional<QString> folder = setup.cacheDirectoryOverride;
    if (!folder && setup.paths)
        folder = defaultCacheDirectory(*setup.paths);
    if (setup.cachePolicy == CachePolicy::enabled && folder) {
        m_cache = std::make_shared<SpeechReplyCache>(*folder);
        m_cacheWorker = std::make_unique<SerialWorker>("plumora-speech-cache");
    }
}

ElevenLabsSpeechService::~ElevenLabsSpeechService() = default;

std::unique_ptr<ElevenLabsSpeechService> ElevenLabsSpeechService::makeForApplication(
    Clock& clock, std::shared_ptr<BackendClient> client, bool backendSpeaksSignedOut, const AppPaths& paths,
    QProcessEnvironment environment, QStringList arguments, PlumoraSecretStore* secretStore,
    PlumoraDiagnosticsStore* diagnostics)
{
    return std::make_unique<ElevenLabsSpeechService>(
        Setup{.clock = clock,
              .client = std::move(client),
              .backendSpeaksSignedOut = backendSpeaksSignedOut,
              .paths = &paths,
              .cachePolicy = CachePolicy::enabled,
              .loadRuntimeConfig =
                  [environment = std::move(environment), arguments = std::move(arguments), &paths] {
                      return PlumoraRuntimeConfig::load(environment, arguments, paths, std::nullopt,
                                                        PlumoraApplicationBundle::main());
                  },
              .secretStore = secretStore,
              .diagnostics = diagnostics});
}

void ElevenLabsSpeechService::startWarmingRuntimeConfig()
{
    startTask(m_clock, this, QStringLiteral("speech settings warm-up"),
              [this](TaskContext) -> QCoro::Task<> { co_await warmRuntimeConfig(); });
}

QString ElevenLabsSpeechService::defaultCacheDirectory(const AppPaths& paths)
{
    return paths.caches() + u'/' + QString::fromLatin1(cacheFolderName);
}

QString ElevenLabsSpeechService::systemTimeZoneID()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

void ElevenLabsSpeechService::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                                     const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_diagnostics)
        m_diagnostics->record(level, QString::fromLatin1(diagnosticsCategory), message, metadata);
}

QCoro::Task<ElevenLabsTimedSpeech> ElevenLabsSpeechService::synthesizeTimedSpeech(
    QString text, QString voiceID, std::optional<QString> voiceConfig, QString companionID, QString surface)
{
    if (!m_backend.hasClient() || m_runtimeConfigOverride)
        co_return co_await timedDirect(text, voiceID, voiceConfig);
    if (surface != QLatin1String(onboardingSurface))
        co_return co_await timedViaSupabase(text, voiceID, voiceConfig, companionID, surface);
    try {
        co_return co_await timedViaSupabase(text, voiceID, voiceConfig, companionID, surface);
    } catch (const std::exception&) {
        recordBackendRouteFailure(std::current_exception());
    }
    co_return co_await timedDirect(text, voiceID, voiceConfig);
}

// Onboarding falls back to the direct route; a missing session is expected there, so it is
// journalled at info.
void ElevenLabsSpeechService::recordBackendRouteFailure(std::exception_ptr failure)
{
    auto level = PlumoraDiagnosticsLogLevel::warning;
    try {
        std::rethrow_exception(failure);
    } catch (const ServiceError& error) {
        if (error.errorCase() == ServiceError::Case::missingAuthenticatedSession)
            level = PlumoraDiagnosticsLogLevel::info;
    } catch (...) {
    }
    record(level, QStringLiteral("supabase_synthesis_failed"));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::synthesizeSpeech(QString text, QString voiceID,
                                                                  std::optional<QString> voiceConfig,
                                                                  QString companionID, QString surface)
{
    if (!m_backend.hasClient() || m_runtimeConfigOverride)
        co_return co_await audioDirect(text, voiceID, voiceConfig);
    if (surface != QLatin1String(onboardingSurface))
        co_return co_await audioViaSupabase(text, voiceID, voiceConfig, companionID, surface);
    try {
        co_return co_await audioViaSupabase(text, voiceID, voiceConfig, companionID, surface);
    } catch (const std::exception&) {
        recordBackendRouteFailure(std::current_exception());
    }
    co_return co_await audioDirect(text, voiceID, voiceConfig);
}

QCoro::Task<> ElevenLabsSpeechService::warmRuntimeConfig()
{
    if ((m_backend.hasClient() && !m_runtimeConfigOverride) || m_runtimeConfigOverride ||
        m_cachedRuntimeConfig)
        co_return;
    try {
        m_cachedRuntimeConfig = co_await loadRuntimeConfig();
    } catch (const ServiceError&) {
        // Quietly: the next direct request loads again and reports the failure itself.
    }
}

QCoro::Task<ElevenLabsSpeechRuntimeConfig> ElevenLabsSpeechService::resolvedRuntimeConfig()
{
    if (m_runtimeConfigOverride)
        co_return RuntimeConfig(*m_runtimeConfigOverride);
    if (m_cachedRuntimeConfig)
        co_return RuntimeConfig(*m_cachedRuntimeConfig);
    RuntimeConfig loaded = co_await loadRuntimeConfig();
    m_cachedRuntimeConfig = loaded;
    co_return loaded;
}

QCoro::Task<ElevenLabsSpeechRuntimeConfig> ElevenLabsSpeechService::loadRuntimeConfig()
{
    const PlumoraRuntimeConfig configuration =
        m_loadRuntimeConfig ? m_loadRuntimeConfig() : PlumoraRuntimeConfig{};
    QString apiKey = configuration.elevenLabsAPIKey.value_or(QString()).trimmed();
    if (apiKey.isEmpty() && m_secretStore) {
        QPointer<ElevenLabsSpeechService> self(this);
        const std::optional<QString> stored = co_await m_secretStore->stringValue(
            QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount));
        if (!self)
            throw ServiceError::missingAPIKey();
        apiKey = stored.value_or(QString()).trimmed();
    }
    if (apiKey.isEmpty())
        throw ServiceError::missingAPIKey();
    co_return RuntimeConfig{.apiKey = apiKey,
                            .speechModel = configuration.elevenLabsSpeechModel.value_or(
                                QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsSpeechModel)),
                            .baseURL = configuration.elevenLabsBaseURL.value_or(
                                QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsBaseURL)))};
}

std::optional<ElevenLabsSpeechServiceError>
ElevenLabsSpeechService::activeTimedFailureBackoff(const QString& key)
{
    const auto found = m_timedFailureBackoffEntries.find(key);
    if (found == m_timedFailureBackoffEntries.end())
        return std::nullopt;
    if (found->second.expiresAt > m_clock.now())
        return found->second.error;
    m_timedFailureBackoffEntries.erase(found);
    return std::nullopt;
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::readCache(QString key, RequestKind kind)
{
    if (!m_cache)
        co_return QByteArray();
    // Work lambdas are named first: GCC 12 destroys a lambda temporary inside co_await twice.
    auto read = [cache = m_cache, key, kind, now = m_clock.now()] {
        return cache->readAndTouch(key, kind, now);
    };
    co_return co_await m_cacheWorker->run(std::move(read));
}

QCoro::Task<> ElevenLabsSpeechService::storeCache(QByteArray bytes, QString key, RequestKind kind)
{
    if (!m_cache)
        co_return;
    auto store = [cache = m_cache, bytes, key, kind, now = m_clock.now()] {
        cache->store(bytes, key, kind, now);
    };
    co_await m_cacheWorker->run(std::move(store));
}

QCoro::Task<> ElevenLabsSpeechService::removeCache(QString key, RequestKind kind)
{
    if (!m_cache)
        co_return;
    auto remove = [cache = m_cache, key, kind] { cache->remove(key, kind); };
    co_await m_cacheWorker->run(std::move(remove));
}

QCoro::Task<> ElevenLabsSpeechService::flushCacheWork()
{
    if (m_cacheWorker) {
        auto nothing = [] {};
        co_await m_cacheWorker->run(std::move(nothing));
    }
}

ElevenLabsTimedSpeech ElevenLabsSpeechService::decodeTimedReply(const QByteArray& bytes)
{
    bool malformed = false;
    try {
        return ElevenLabsSpeechRequests::decodeTimedSpeechResponse(bytes, &malformed);
    } catch (const ServiceError&) {
        if (malformed)
            record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("synthesis_decode_failed"));
        throw;
    }
}

template <typename Value, typename Body>
QCoro::Task<Value> ElevenLabsSpeechService::shareRequest(InFlightTable<Value>& table, QString key, Body body)
{
    using Outcome = SharedOutcome<Value>;
    std::shared_ptr<AsyncResultFanout<Outcome>> fanout;
    Outcome outcome;
    if (const auto running = table.find(key); running != table.end()) {
        fanout = running->second;
        outcome = co_await fanout->awaitJoined();
    } else {
        // Looking the table up and entering the new request happen with no suspension in
        // between, so two identical requests can never both start an exchange.
        fanout = std::make_shared<AsyncResultFanout<Outcome>>();
        table[key] = fanout;
        auto start = [this, fanout, body = std::move(body)]() mutable {
            startTask(m_clock, this, QStringLiteral("speech request"),
                      [fanout, body](TaskContext) -> QCoro::Task<> {
                          Outcome result;
                          try {
                              result.value = co_await body();
                          } catch (...) {
                              result.error = std::current_exception();
                          }
                          fanout->resolve(result);
                      });
        };
        outcome = co_await fanout->awaitPrimary(std::move(start));
        if (const auto entry = table.find(key); entry != table.end() && entry->second == fanout)
            table.erase(entry);
    }
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

QCoro::Task<ElevenLabsTimedSpeech> ElevenLabsSpeechService::keyedTimedSpeech(QString key, Exchange exchange)
{
    QPointer<ElevenLabsSpeechService> self(this);
    if (m_cache) {
        const QByteArray cached = co_await readCache(key, RequestKind::timed);
        if (!self)
            throw ElevenLabsSpeechTransportError(QStringLiteral("the speech service was closed"));
        bool undecodable = false;
        if (!cached.isEmpty()) {
            try {
                co_return decodeTimedReply(cached);
            } catch (const ServiceError&) {
                undecodable = true;
            }
        }
        if (undecodable) {
            co_await removeCache(key, RequestKind::timed);
            if (!self)
                throw ElevenLabsSpeechTransportError(QStringLiteral("the speech service was closed"));
        }
    }
    if (std::optional<ServiceError> remembered = activeTimedFailureBackoff(key))
        throw *remembered;
    auto body = [this, self, key, exchange]() -> QCoro::Task<TimedSpeech> {
        try {
            const QByteArray reply = co_await exchange();
            if (!self)
                throw ElevenLabsSpeechTransportError(QStringLiteral("the speech service was closed"));
            TimedSpeech speech = decodeTimedReply(reply);
            m_timedFailureBackoffEntries.erase(key);
            co_await storeCache(reply, key, RequestKind::timed);
            co_return speech;
        } catch (const ServiceError& error) {
            // Service errors are remembered; transport failures are tried again at once.
            if (self)
                m_timedFailureBackoffEntries.insert_or_assign(
                    key,
                    ElevenLabsTimedFailureBackoffEntry{
                        .error = error, .expiresAt = m_clock.now().addSecs(timedFailureBackoff.count())});
            throw;
        }
    };
    co_return co_await shareRequest<TimedSpeech>(m_inFlightTimedSpeech, key, std::move(body));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::keyedAudio(QString key, Exchange exchange)
{
    QPointer<ElevenLabsSpeechService> self(this);
    const QByteArray cached = co_await readCache(key, RequestKind::audio);
    if (!self)
        throw ElevenLabsSpeechTransportError(QStringLiteral("the speech service was closed"));
    if (!cached.isEmpty())
        co_return cached;
    auto body = [this, self, key, exchange]() -> QCoro::Task<QByteArray> {
        const QByteArray reply = co_await exchange();
        if (!self)
            throw ElevenLabsSpeechTransportError(QStringLiteral("the speech service was closed"));
        if (reply.isEmpty())
            throw ServiceError::invalidResponse();
        co_await storeCache(reply, key, RequestKind::audio);
        co_return reply;
    };
    co_return co_await shareRequest<QByteArray>(m_inFlightAudio, key, std::move(body));
}

// The two routes: the backend's "ai-tts" function and the vendor directly.
QCoro::Task<ElevenLabsTimedSpeech>
ElevenLabsSpeechService::timedViaSupabase(QString text, QString voiceID, std::optional<QString> voiceConfig,
                                          QString companionID, QString surface)
{
    co_await m_backend.requireSession(surface);
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        line.text, line.voiceID, voiceConfig, companionID, surface, RequestKind::timed, m_timeZoneID());
    const std::optional<QString> key =
        ElevenLabsSpeechRequests::makeSupabaseCacheKey(line.voiceID, RequestKind::timed, body);
    if (!key) {
        const QByteArray reply = co_await m_backend.invoke(body);
        co_return decodeTimedReply(reply);
    }
    // Named first: GCC 12 destroys a lambda temporary inside co_await twice.
    Exchange exchange = [this, body]() { return m_backend.invoke(body); };
    co_return co_await keyedTimedSpeech(*key, std::move(exchange));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::audioViaSupabase(QString text, QString voiceID,
                                                                  std::optional<QString> voiceConfig,
                                                                  QString companionID, QString surface)
{
    co_await m_backend.requireSession(surface);
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const Json body = ElevenLabsSpeechRequests::makeAITTSRequestBody(
        line.text, line.voiceID, voiceConfig, companionID, surface, RequestKind::audio, m_timeZoneID());
    const std::optional<QString> key =
        ElevenLabsSpeechRequests::makeSupabaseCacheKey(line.voiceID, RequestKind::audio, body);
    if (!key) {
        const QByteArray reply = co_await m_backend.invoke(body);
        if (reply.isEmpty())
            throw ServiceError::invalidResponse();
        co_return reply;
    }
    Exchange exchange = [this, body]() { return m_backend.invoke(body); };
    co_return co_await keyedAudio(*key, std::move(exchange));
}

QCoro::Task<ElevenLabsSpeechRequestContext>
ElevenLabsSpeechService::makeRequestContext(QString text, QString voiceID, std::optional<QString> voiceConfig,
                                            RequestKind kind)
{
    const TrimmedSpeechLine line = checkedSpeechLine(text, voiceID);
    const RuntimeConfig config = co_await resolvedRuntimeConfig();
    co_return ElevenLabsSpeechRequests::makeRequestContext(line.text, line.voiceID, voiceConfig, kind,
                                                           config);
}

QCoro::Task<ElevenLabsTimedSpeech> ElevenLabsSpeechService::timedDirect(QString text, QString voiceID,
                                                                        std::optional<QString> voiceConfig)
{
    const ElevenLabsSpeechRequestContext context =
        co_await makeRequestContext(text, voiceID, voiceConfig, RequestKind::timed);
    if (!context.cacheKey) {
        const QByteArray reply = co_await m_direct.send(context);
        co_return decodeTimedReply(reply);
    }
    Exchange exchange = [this, context]() { return m_direct.send(context); };
    co_return co_await keyedTimedSpeech(*context.cacheKey, std::move(exchange));
}

QCoro::Task<QByteArray> ElevenLabsSpeechService::audioDirect(QString text, QString voiceID,
                                                             std::optional<QString> voiceConfig)
{
    const ElevenLabsSpeechRequestContext context =
        co_await makeRequestContext(text, voiceID, voiceConfig, RequestKind::audio);
    if (!context.cacheKey) {
        const QByteArray reply = co_await m_direct.send(context);
        if (reply.isEmpty())
            throw ServiceError::invalidResponse();
        co_return reply;
    }
    Exchange exchange = [this, context]() { return m_direct.send(context); };
    co_return co_await keyedAudio(*context.cacheKey, std::move(exchange));
}

} // namespace plumora
