#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/Speech/CompanionSystemPromptSource.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/ComposioIntegration.h"
#include "PlumoraServices/Backend/SupabaseComposioService.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class ApplicationLauncher;
class Clock;
class CompanionConversationBeats;
class CompanionSceneModel;
class DesktopChatCompanionPort;
class DesktopChatModel;
class DesktopStageModel;
class PlumoraDiagnosticsStore;
class UserDefaults;

// The signed-in user's cloud app integrations: the list the backend keeps, the offer to connect
// the app of the site the user works in, the connect flow through the provider's authorisation
// page in the browser, disconnecting, and the user's "No" and "Not now" to offers, kept per user.
// Works only while the "composio" feature is enabled and a user is signed in, checked on every
// call; a backend without an integration service behind it makes it stand down for good.
// Continuations compare the offer generation and the user generation after every wait. Main
// thread.
class IntegrationsSession : public QObject, public ChatTurnIntegrations, public CompanionPromptIntegrations
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the tools composition")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // No integration service answers here (a local install): the settings say so.
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY unavailableChanged)
    // The last failure of a list, connect or disconnect call in words; empty when none.
    Q_PROPERTY(QString lastErrorText READ lastErrorText NOTIFY lastErrorChanged)

public:
    static constexpr auto declinedKey = "plumora.integrationsDeclinedByUserKey";
    static constexpr auto snoozedKey = "plumora.integrationsSnoozedByUserKey";
    static constexpr Duration offerLifetime = std::chrono::seconds(25);
    static constexpr Duration snoozeLength = std::chrono::hours(24);
    static constexpr Duration pollInterval = std::chrono::seconds(3);
    static constexpr Duration connectTimeLimit = std::chrono::seconds(180);
    static constexpr Duration confirmationLength = std::chrono::seconds(6);

    // The offer on the desktop: none, asking about a toolkit, or waiting for its authorisation.
    struct OfferPhase
    {
        enum class Kind { idle, offering, awaitingOAuth };
        Kind kind = Kind::idle;
        QString slug;

        static OfferPhase idle() { return {}; }
        static OfferPhase offering(QString slug) { return {Kind::offering, std::move(slug)}; }
        static OfferPhase awaitingOAuth(QString slug) { return {Kind::awaitingOAuth, std::move(slug)}; }
        bool operator==(const OfferPhase&) const = default;
    };

    // The two web app hosts that raise an offer, as the browser awareness writes hosts.
    struct OfferHosts
    {
        QString mail;
        QString calendar;
    };

    struct Parts
    {
        Clock& clock;
        UserDefaults& defaults;
        const AppSettingsModel& settings;
        const AccessModel& access;
        // Opens the authorisation page in the user's default browser.
        ApplicationLauncher& launcher;
        // Whether the companion is quiet on the desktop, for an offer.
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
        const DesktopChatModel& chat;
        const DesktopChatCompanionPort& voice;
        const CompanionConversationBeats& beats;
        OfferHosts hosts;
        // The backend's integration service; without a client behind it the session stands down.
        SupabaseComposioService service;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit IntegrationsSession(const Parts& parts, QObject* parent = nullptr);
    ~IntegrationsSession() override;

    const OfferPhase& offerPhase() const { return m_offerPhase; }
    const std::vector<ComposioIntegration>& integrations() const { return m_integrations; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<ComposioServiceError>& lastError() const { return m_lastError; }
    QString lastErrorText() const;
    const std::optional<QString>& justConnectedSlug() const { return m_justConnectedSlug; }
    bool unavailable() const { return m_unavailable; }
    bool isObserving() const { return m_isObserving; }
    const SupabaseComposioService& service() const { return m_parts.service; }

    // The feature is "enabled", a user is signed in and the backend has the service.
    bool isEligible() const;

    // Arming and disarming. Start is the model hook the sign-in calls; a second call while armed
    // changes nothing.
    void startIntegrationsIfEligible() { startObserving(); }
    void stopIntegrations() { stopObserving(); }
    // Arms when the availability became "enabled" and the user is signed in, disarms otherwise.
    void followIntegrationsAvailability(PlumoraFeatureAvailability availability);
    void startObserving();
    void stopObserving();
    // Reloads the list; a failure keeps the old one.
    QCoro::Task<> refresh();
    // refresh() on its own task, for callers that do not wait.
    Q_INVOKABLE void startRefresh();
    // The first listed integration with exactly this slug.
    std::optional<ComposioIntegration> integration(const QString& slug) const;
    // The listed name, or the slug with each word capitalised.
    QString displayName(const QString& slug) const;

    // The integration tools the chat model may be offered with the next message.
    QSet<QString> allowedComposioToolNames() override;
    // The paragraph that names the connected apps to the model; none when the feature is off.
    std::optional<QString> composioIntegrationsPromptLine() const override;

    // Offers.
    std::optional<QString> toolkitSlug(const QString& host) const;
    void handleIntegrationCandidate(const std::optional<QString>& slug);
    bool canPresentOffer() const;
    bool isPermanentlyDeclined(const QString& slug) const;
    bool isSnoozed(const QString& slug) const;
    void dismissCurrentOffer();
    void persistDecline(const QString& slug);
    void persistSnooze(const QString& slug);
    // The offer bubble's answers, read against the phase at the click.
    Q_INVOKABLE void answerNo();
    Q_INVOKABLE void answerNotNow();
    Q_INVOKABLE void answerYes();

    // Connecting and disconnecting; both return at once.
    Q_INVOKABLE void beginConnect(const QString& slug, bool showsConfirmationBubble);
    Q_INVOKABLE void disconnect(const QString& slug);

Q_SIGNALS:
    void offerPhaseChanged();
    void integrationsChanged();
    void isLoadingChanged();
    void lastErrorChanged();
    void justConnectedSlugChanged();
    void unavailableChanged();

private:
    using DeclinedByUserKey = std::map<QString, std::vector<QString>>;
    using SnoozedByUserKey = std::map<QString, std::map<QString, ReferenceDate>>;

    struct Current
    {
        GenerationCounter::Value offer;
        GenerationCounter::Value user;
    };
    Current current() const { return {m_generation.current(), m_userGeneration.current()}; }
    bool isCurrent(const Current& captured) const;
    bool userIsCurrent(GenerationCounter::Value user) const { return m_userGeneration.isCurrent(user); }

    std::optional<QString> userKey() const;
    void followProfile();
    void startAutoDismiss(const QString& slug);
    QCoro::Task<> connectFlow(TaskContext context, QString slug, Current captured,
                              bool showsConfirmationBubble);
    QCoro::Task<> pollUntilConnected(TaskContext context, QString slug, QString connectedAccountID,
                                     Current captured, bool showsConfirmationBubble);
    QCoro::Task<bool> openAuthorisationPage(QUrl address);
    QCoro::Task<> disconnectFlow(QString slug, QString connectedAccountID, GenerationCounter::Value user);
    void finishConnectFailure(const QString& slug, const ComposioServiceError& error);
    void showConfirmation(const QString& slug);
    // A call found no integration service: stand down, and say so once.
    void becomeUnavailable();

    void setOfferPhase(OfferPhase phase);
    void setIntegrations(std::vector<ComposioIntegration> integrations);
    void setLoading(bool loading);
    void setLastError(std::optional<ComposioServiceError> error);
    void setJustConnectedSlug(std::optional<QString> slug);
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                DiagnosticsMetadata metadata = {}) const;

    Parts m_parts;
    OfferPhase m_offerPhase;
    std::vector<ComposioIntegration> m_integrations;
    bool m_isLoading = false;
    std::optional<ComposioServiceError> m_lastError;
    std::optional<QString> m_justConnectedSlug;
    bool m_unavailable = false;
    bool m_isObserving = false;
    GenerationCounter m_generation;
    GenerationCounter m_userGeneration;
    std::optional<QString> m_followedUserKey;
    QSet<QString> m_offeredThisSessionSlugs;
    DeclinedByUserKey m_declinedByUserKey;
    SnoozedByUserKey m_snoozedByUserKey;
    TaskHandle m_autoDismissTask;
    TaskHandle m_pollTask;
    TaskHandle m_confirmationTask;
};

} // namespace plumora
