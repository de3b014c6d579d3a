#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include "PlumoraServices/Analytics/AnalyticsLogging.h"
#include "PlumoraServices/ErrorReporting/TelemetryTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace plumora {

namespace {

QString newAnonymousId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::string analyticsTimestamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

QByteArray analyticsBody(const Json& json)
{
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool isJsonObjectAnswer(const QByteArray& body)
{
    try {
        return parseJson(body).is_object();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

PostHogAnalyticsService::PostHogAnalyticsService(AnalyticsSettings settings, QNetworkAccessManager& network,
                                                 Clock& clock, TelemetryScrubber scrubber, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_network(network), m_clock(clock),
      m_scrubber(std::move(scrubber)), m_anonymousId(newAnonymousId()), m_distinctId(m_anonymousId),
      m_flushTimer(clock)
{
}

PostHogAnalyticsService::~PostHogAnalyticsService() = default;

bool PostHogAnalyticsService::isConfigured() const
{
    return m_settings.apiKey && !m_settings.apiKey->isEmpty();
}

void PostHogAnalyticsService::setup()
{
    if (!isConfigured() || m_started)
        return;
    m_started = true;
    m_flushTimer.startRepeating(flushInterval, [this] { flush(); });
    reloadFeatureFlags();
}

QString PostHogAnalyticsService::scrubbed(const QString& key, const QString& value) const
{
    return m_scrubber.scrubValue(key, value);
}

void PostHogAnalyticsService::identify(const AnalyticsProfile& profile)
{
    if (!isConfigured() || !profile.id || !m_started)
        return;
    // The user id only: names, the username and the e-mail address stay on this machine.
    const QString previous = m_distinctId;
    m_distinctId = *profile.id;
    Json properties = Json::object();
    // Links what this run captured anonymously to the user; never one user to another.
    if (previous == m_anonymousId)
        properties["$anon_distinct_id"] = previous.toStdString();
    enqueue({{"event", "$identify"},
             {"distinct_id", m_distinctId.toStdString()},
             {"properties", std::move(properties)}});
    if (previous != m_distinctId)
        reloadFeatureFlags();
}

void PostHogAnalyticsService::reset()
{
    if (!isConfigured())
        return;
    m_anonymousId = newAnonymousId();
    m_distinctId = m_anonymousId;
    m_flags.clear();
    if (m_started)
        reloadFeatureFlags();
}

void PostHogAnalyticsService::handleBecomeActive()
{
    capture(QStringLiteral("session_start"), std::nullopt);
}

void PostHogAnalyticsService::handleResignActive()
{
    capture(QStringLiteral("session_end"), std::nullopt);
}

void PostHogAnalyticsService::captureSignedIn(const std::optional<QString>& authProvider)
{
    capture(QStringLiteral("signed_in"),
            Json{{"auth_provider",
                  scrubbed(QStringLiteral("auth_provider"), authProvider.value_or(QStringLiteral("unknown")))
                      .toStdString()}});
}

void PostHogAnalyticsService::captureCompanionSwitched(const QString& companionID)
{
    capture(QStringLiteral("companion_switched"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()}});
}

void PostHogAnalyticsService::captureCompanionDragged(const QString& companionID)
{
    capture(QStringLiteral("companion_dragged"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()}});
}

void PostHogAnalyticsService::captureMessageSent(const QString& companionID, int messageLength)
{
    capture(QStringLiteral("message_sent"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()},
                 {"message_length", messageLength}});
}

void PostHogAnalyticsService::captureVoiceSessionStarted(const QString& companionID, const QString& trigger)
{
    capture(QStringLiteral("voice_session_started"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()},
                 {"trigger", scrubbed(QStringLiteral("trigger"), trigger).toStdString()}});
}

void PostHogAnalyticsService::captureAccessoryEquipped(const QString& companionID, const QString& accessoryID,
                                                       const QString& packID)
{
    capture(QStringLiteral("accessory_equipped"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()},
                 {"accessory_id", scrubbed(QStringLiteral("accessory_id"), accessoryID).toStdString()},
                 {"pack_id", scrubbed(QStringLiteral("pack_id"), packID).toStdString()}});
}

void PostHogAnalyticsService::captureQuestClaimed(const QString& companionID, const QString& questID,
                                                  const QString& cadence)
{
    capture(QStringLiteral("quest_claimed"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()},
                 {"quest_id", scrubbed(QStringLiteral("quest_id"), questID).toStdString()},
                 {"cadence", scrubbed(QStringLiteral("cadence"), cadence).toStdString()}});
}

void PostHogAnalyticsService::captureNookCustomized(const QString& companionID, const QString& sceneID)
{
    capture(QStringLiteral("nook_customized"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), companionID).toStdString()},
                 {"scene_id", scrubbed(QStringLiteral("scene_id"), sceneID).toStdString()}});
}

void PostHogAnalyticsService::captureGiftSent(const QString& senderCompanionID, const QString& friendID)
{
    capture(QStringLiteral("gift_sent"),
            Json{{"companion_id", scrubbed(QStringLiteral("companion_id"), senderCompanionID).toStdString()},
                 {"friend_id", scrubbed(QStringLiteral("friend_id"), friendID).toStdString()}});
}

void PostHogAnalyticsService::captureFriendMessageSent(const QString& friendID)
{
    capture(QStringLiteral("friend_message_sent"),
            Json{{"friend_id", scrubbed(QStringLiteral("friend_id"), friendID).toStdString()}});
}

void PostHogAnalyticsService::captureFriendAdded(const QUuid& recipientUserID)
{
    capture(QStringLiteral("friend_added"),
            Json{{"recipient_id", recipientUserID.toString(QUuid::WithoutBraces).toStdString()}});
}

int PostHogAnalyticsService::messageLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void PostHogAnalyticsService::capture(const QString& event, std::optional<Json> properties)
{
    if (!isConfigured() || !m_started)
        return;
    Json record{{"event", event.toStdString()}, {"distinct_id", m_distinctId.toStdString()}};
    if (properties)
        record["properties"] = std::move(*properties);
    enqueue(std::move(record));
}

void PostHogAnalyticsService::enqueue(Json event)
{
    // The service would otherwise place the person by the address the upload came from.
    event["properties"]["$geoip_disable"] = true;
    event["timestamp"] = analyticsTimestamp(m_clock.now());
    event["uuid"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    m_queue.push_back(std::move(event));
    if (m_queue.size() > maxQueuedEvents) {
        m_queue.pop_front();
        qCWarning(lcAnalytics) << "Too many analytics events waiting; the oldest was dropped";
        Q_EMIT eventsFailed(1, QStringLiteral("too many events waiting"), false);
    }
    if (m_queue.size() >= flushAt)
        flush();
}

QUrl PostHogAnalyticsService::endpoint(const QString& path) const
{
    QString base = m_settings.host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

void PostHogAnalyticsService::flush()
{
    if (!isConfigured() || !m_started || m_sending || m_queue.empty())
        return;
    m_sending = true;
    const std::size_t count = std::min(m_queue.size(), maxBatchSize);
    std::vector<Json> batch(std::make_move_iterator(m_queue.begin()),
                            std::make_move_iterator(m_queue.begin() + std::ptrdiff_t(count)));
    m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(count));
    startTask(m_clock, this, QStringLiteral("analytics-upload"),
              [this, batch = std::move(batch)](TaskContext) mutable -> QCoro::Task<> {
                  QPointer<PostHogAnalyticsService> self(this);
                  const Json body{{"api_key", m_settings.apiKey->toStdString()},
                                  {"batch", batch},
                                  {"sent_at", analyticsTimestamp(m_clock.now())}};
                  QNetworkRequest request(endpoint(QStringLiteral("/batch/")));
                  request.setHeader(QNetworkRequest::ContentTypeHeader,
                                    QByteArrayLiteral("application/json"));
                  const TelemetryPostResult result =
                      co_await postTelemetry(m_network, m_clock, std::move(request), analyticsBody(body),
                                             requestTimeout, maxBatchAnswerBytes);
                  if (!self)
                      co_return;
                  m_sending = false;
                  const int sent = int(batch.size());
                  QString failure = result.failure;
                  if (failure.isEmpty() && !isJsonObjectAnswer(result.body))
                      failure = QStringLiteral("malformed answer");
                  if (failure.isEmpty()) {
                      Q_EMIT eventsDelivered(sent);
                      if (m_queue.size() >= flushAt)
                          flush();
                      co_return;
                  }
                  const bool retry = !result.rejectedForGood();
                  if (retry) {
                      // Back in front, in their order, for the next tick; the oldest go first
                      // when the queue overflows.
                      m_queue.insert(m_queue.begin(), std::make_move_iterator(batch.begin()),
                                     std::make_move_iterator(batch.end()));
                      while (m_queue.size() > maxQueuedEvents)
                          m_queue.pop_front();
                  }
                  qCWarning(lcAnalytics) << "An analytics upload failed:" << failure
                                         << (retry ? "(kept for the next upload)" : "(dropped)");
                  Q_EMIT eventsFailed(sent, failure, retry);
              });
}

void PostHogAnalyticsService::reloadFeatureFlags()
{
    if (!isConfigured() || !m_started)
        return;
    const auto generation = m_flagsGeneration.advance();
    const Json body{{"api_key", m_settings.apiKey->toStdString()},
                    {"distinct_id", m_distinctId.toStdString()},
                    {"geoip_disable", true}};
    startTask(m_clock, this, QStringLiteral("analytics-flags"),
              [this, generation, body = analyticsBody(body)](TaskContext) -> QCoro::Task<> {
                  QPointer<PostHogAnalyticsService> self(this);
                  QNetworkRequest request(endpoint(QStringLiteral("/flags/?v=2")));
                  request.setHeader(QNetworkRequest::ContentTypeHeader,
                                    QByteArrayLiteral("application/json"));
                  const TelemetryPostResult result = co_await postTelemetry(
                      m_network, m_clock, std::move(request), body, requestTimeout, maxFlagsAnswerBytes);
                  // A newer load (another user, a reset) makes this answer stale.
                  if (!self || !m_flagsGeneration.isCurrent(generation))
                      co_return;
                  QString failure = result.failure;
                  PostHogRemoteFlags::Answer answer;
                  if (failure.isEmpty()) {
                      try {
                          answer = PostHogRemoteFlags::decode(result.body);
                      } catch (const std::exception& error) {
                          failure = QStringLiteral("malformed answer: ") + QString::fromUtf8(error.what());
                      }
                  }
                  if (!failure.isEmpty()) {
                      qCWarning(lcAnalytics) << "Remote feature flags were not loaded:" << failure;
                      Q_EMIT featureFlagsFailed(failure);
                      co_return;
                  }
                  if (answer.errorsWhileComputingFlags)
                      answer.flags.merge(m_flags);
                  m_flags = std::move(answer.flags);
                  Q_EMIT featureFlagsReceived();
              });
}

std::optional<RemoteFeatureFlagValue> PostHogAnalyticsService::featureFlagValue(const QString& key) const
{
    if (!isConfigured() || !m_started)
        return std::nullopt;
    const auto found = m_flags.find(key);
    if (found == m_flags.end())
        return std::nullopt;
    return found->second;
}

QString PostHogAnalyticsService::tokenShopFlagRawDescription() const
{
    if (!isConfigured())
        return QStringLiteral("PostHog not configured");
    return PostHogRemoteFlags::rawDescription(tokenShopFlagValue());
}

FeatureFlagsObserver PostHogAnalyticsService::addFeatureFlagsObserver(std::function<void()> callback)
{
    return FeatureFlagsObserver(
        connect(this, &PostHogAnalyticsService::featureFlagsReceived, this, std::move(callback)));
}

} // namespace plumora
