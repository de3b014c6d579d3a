#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Analytics/PostHogRemoteFlags.h"
#include "PlumoraServices/Analytics/RemoteFeatureAvailability.h"
#include "PlumoraServices/ErrorReporting/TelemetryScrubber.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUuid>

#include <deque>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

// What analytics needs of the runtime configuration.
struct AnalyticsSettings
{
    static constexpr auto defaultHost = "https://us.i.posthog.com";

    // The project token; absent or empty turns every operation into a no-op.
    std::optional<QString> apiKey;
    // The ingestion address; the configuration's, or `defaultHost` when it has none.
    QString host = QString::fromLatin1(defaultHost);
};

// The signed-in user as analytics sees them.
struct AnalyticsProfile
{
    // The only part that is sent.
    std::optional<QString> id;
    // Never sent (names stay on this machine); carried so that callers hand the profile over
    // as it is.
    std::optional<QString> email;
    QString displayName;
    std::optional<QString> authProviderID;
    std::optional<QString> plumoraUsername;
};

// Keeps a flags observer registered for as long as it lives.
class FeatureFlagsObserver
{
public:
    FeatureFlagsObserver() = default;
    explicit FeatureFlagsObserver(QMetaObject::Connection connection) : m_connection(std::move(connection)) {}
    ~FeatureFlagsObserver() { QObject::disconnect(m_connection); }
    FeatureFlagsObserver(FeatureFlagsObserver&& other) noexcept
        : m_connection(std::exchange(other.m_connection, {}))
    {
    }
    FeatureFlagsObserver& operator=(FeatureFlagsObserver&& other) noexcept
    {
        QObject::disconnect(m_connection);
        m_connection = std::exchange(other.m_connection, {});
        return *this;
    }

private:
    QMetaObject::Connection m_connection;
};

// Product analytics: a fixed set of usage events, the signed-in user's identity and the remote
// feature flags. Events queue and go out in batches on the clock; a failed batch is kept and
// sent again, one the service refuses is dropped. Every text is scrubbed before it is queued;
// no e-mail address, device fact or address of the machine is sent. Main thread.
class PostHogAnalyticsService : public QObject, public RemoteFeatureAvailabilitySource
{
    Q_OBJECT

public:
    static constexpr std::size_t flushAt = 20;
    static constexpr std::size_t maxBatchSize = 100;
    static constexpr std::size_t maxQueuedEvents = 1000;
    static constexpr Duration flushInterval = std::chrono::seconds(30);
    static constexpr Duration requestTimeout = std::chrono::seconds(30);
    // The most of an answer read: a batch is acknowledged in a few bytes; the flags of one user
    // with their payloads stay far below a megabyte.
    static constexpr std::int64_t maxBatchAnswerBytes = 64 * 1024;
    static constexpr std::int64_t maxFlagsAnswerBytes = 1024 * 1024;

    PostHogAnalyticsService(AnalyticsSettings settings, QNetworkAccessManager& network, Clock& clock,
                            TelemetryScrubber scrubber = TelemetryScrubber::forCurrentUser(),
                            QObject* parent = nullptr);
    ~PostHogAnalyticsService() override;

    const std::optional<QString>& projectToken() const { return m_settings.apiKey; }
    const QString& host() const { return m_settings.host; }
    // A token is present and not empty (blanks are not trimmed first).
    bool isConfigured() const;
    bool isStarted() const { return m_started; }

    // Starts the client and loads the remote flags; no-op when not configured or started.
    void setup();
    void identify(const AnalyticsProfile& profile);
    void reset();

    void handleBecomeActive();
    void handleResignActive();
    void captureSignedIn(const std::optional<QString>& authProvider);
    void captureCompanionSwitched(const QString& companionID);
    void captureCompanionDragged(const QString& companionID);
    void captureMessageSent(const QString& companionID, int messageLength);
    void captureVoiceSessionStarted(const QString& companionID, const QString& trigger);
    void captureAccessoryEquipped(const QString& companionID, const QString& accessoryID,
                                  const QString& packID);
    void captureQuestClaimed(const QString& companionID, const QString& questID, const QString& cadence);
    void captureNookCustomized(const QString& companionID, const QString& sceneID);
    void captureGiftSent(const QString& senderCompanionID, const QString& friendID);
    void captureFriendMessageSent(const QString& friendID);
    void captureFriendAdded(const QUuid& recipientUserID);

    // The "message_length" of a message: user-perceived characters, not code points or bytes.
    static int messageLength(const QString& text);

    // The last value the service sent for `key`; none when not configured, not started or
    // not sent.
    std::optional<RemoteFeatureFlagValue> featureFlagValue(const QString& key) const;
    std::optional<RemoteFeatureFlagValue> tokenShopFlagValue() const
    {
        return featureFlagValue(QStringLiteral("tokenShop"));
    }
    std::optional<RemoteFeatureFlagValue> browserAgentFlagValue() const
    {
        return featureFlagValue(QStringLiteral("browserAgent"));
    }
    // The availability a remote flag sets for a feature; none when not configured or the flag
    // says nothing (see remoteFeatureAvailability).
    std::optional<PlumoraFeatureAvailability> availabilityOverride(const QString& key) const override
    {
        return remoteFeatureAvailability(featureFlagValue(key));
    }
    std::optional<PlumoraFeatureAvailability> tokenShopAvailabilityOverride() const
    {
        return availabilityOverride(QStringLiteral("tokenShop"));
    }
    std::optional<PlumoraFeatureAvailability> browserAgentAvailabilityOverride() const
    {
        return availabilityOverride(QStringLiteral("browserAgent"));
    }
    // "PostHog not configured", or the raw "tokenShop" value and its type.
    QString tokenShopFlagRawDescription() const;
    // `callback` runs on the main thread each time remote flags arrive, until the token goes.
    [[nodiscard]] FeatureFlagsObserver addFeatureFlagsObserver(std::function<void()> callback);

    // Sends what is queued now instead of at the next tick.
    void flush();
    void reloadFeatureFlags();

    // Who events are attributed to: the identified user, or this run's anonymous id.
    const QString& distinctId() const { return m_distinctId; }
    std::size_t queuedEventCount() const { return m_queue.size(); }

Q_SIGNALS:
    void featureFlagsReceived();
    void featureFlagsFailed(const QString& reason);
    void eventsDelivered(int count);
    // `reason` says what went wrong; `willRetry` tells whether the events are kept.
    void eventsFailed(int count, const QString& reason, bool willRetry);

private:
    void capture(const QString& event, std::optional<Json> properties);
    void enqueue(Json event);
    QUrl endpoint(const QString& path) const;
    QString scrubbed(const QString& key, const QString& value) const;

    const AnalyticsSettings m_settings;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    const TelemetryScrubber m_scrubber;
    bool m_started = false;
    QString m_anonymousId;
    QString m_distinctId;
    std::deque<Json> m_queue;
    bool m_sending = false;
    RemoteFeatureFlags m_flags;
    GenerationCounter m_flagsGeneration;
    ClockTimer m_flushTimer;
};

} // namespace plumora
