#include "PlumoraApp/Tools/IntegrationsSession.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatRoutingPorts.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"

#include <QPointer>

namespace plumora {

namespace {

const QString integrationsCategory = QStringLiteral("integrations");
const QString useIntegrationToolName = QStringLiteral("use_integration");
const QString connectIntegrationToolName = QStringLiteral("connect_integration");

QString capitalisedSlugWords(const QString& slug)
{
    QStringList words = slug.split(QLatin1Char(' '));
    for (QString& word : words) {
        word = word.toLower();
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

IntegrationsSession::IntegrationsSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_declinedByUserKey(
          PerUserStore<std::vector<QString>>(parts.defaults, QString::fromLatin1(declinedKey)).load()),
      m_snoozedByUserKey(
          PerUserStore<std::map<QString, ReferenceDate>>(parts.defaults, QString::fromLatin1(snoozedKey))
              .load())
{
    m_followedUserKey = userKey();
    connect(&parts.access, &AccessModel::userProfileChanged, this, &IntegrationsSession::followProfile);
}

IntegrationsSession::~IntegrationsSession()
{
    m_autoDismissTask.cancel();
    m_pollTask.cancel();
    m_confirmationTask.cancel();
}

QString IntegrationsSession::lastErrorText() const
{
    if (!m_lastError)
        return {};
    switch (m_lastError->kind) {
    case ComposioServiceError::Kind::server:
        return QStringLiteral("The integrations service refused the request (") + m_lastError->code +
               QStringLiteral(").");
    case ComposioServiceError::Kind::notSignedIn:
        return QStringLiteral("Sign in again to use app integrations.");
    case ComposioServiceError::Kind::unavailable:
        return QStringLiteral("App integrations aren't available on this computer.");
    case ComposioServiceError::Kind::network:
        break;
    }
    return QStringLiteral("Couldn't reach the integrations service. Try again in a moment.");
}

bool IntegrationsSession::isEligible() const
{
    return m_parts.settings.featureFlags().composio == PlumoraFeatureAvailability::enabled &&
           m_parts.access.userProfile().isAuthenticated && !m_unavailable;
}

bool IntegrationsSession::isCurrent(const Current& captured) const
{
    return m_generation.isCurrent(captured.offer) && m_userGeneration.isCurrent(captured.user);
}

std::optional<QString> IntegrationsSession::userKey() const
{
    return resolveV1StateUserKey(m_parts.access.userProfile());
}

void IntegrationsSession::followProfile()
{
    const std::optional<QString> key = userKey();
    if (key == m_followedUserKey)
        return;
    m_followedUserKey = key;
    // Late answers for the user who left are dropped; the offer and the list were theirs.
    m_userGeneration.advance();
    stopObserving();
}

void IntegrationsSession::startObserving()
{
    if (!isEligible() || m_isObserving)
        return;
    m_isObserving = true;
    startRefresh();
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("integrations_armed"));
}

void IntegrationsSession::followIntegrationsAvailability(PlumoraFeatureAvailability availability)
{
    if (availability == PlumoraFeatureAvailability::enabled)
        startIntegrationsIfEligible();
    else
        stopObserving();
}

void IntegrationsSession::stopObserving()
{
    m_isObserving = false;
    m_generation.advance();
    m_autoDismissTask.cancel();
    m_autoDismissTask = {};
    m_pollTask.cancel();
    m_pollTask = {};
    m_confirmationTask.cancel();
    m_confirmationTask = {};
    setOfferPhase(OfferPhase::idle());
    setJustConnectedSlug(std::nullopt);
    setIntegrations({});
    setLoading(false);
    if (!m_unavailable)
        setLastError(std::nullopt);
    m_offeredThisSessionSlugs.clear();
}

void IntegrationsSession::startRefresh()
{
    startTask(m_parts.clock, this, QStringLiteral("integrations.refresh"),
              [this](TaskContext) -> QCoro::Task<> { co_await refresh(); });
}

QCoro::Task<> IntegrationsSession::refresh()
{
    if (!isEligible())
        co_return;
    QPointer<IntegrationsSession> self(this);
    const GenerationCounter::Value user = m_userGeneration.current();
    setLoading(true);
    std::optional<std::vector<ComposioIntegration>> listed;
    std::optional<ComposioServiceError> failure;
    try {
        listed = co_await m_parts.service.listIntegrations();
    } catch (...) {
        failure = ComposioServiceError::classify(std::current_exception());
    }
    if (!self || !userIsCurrent(user))
        co_return;
    if (listed) {
        setIntegrations(std::move(*listed));
        setLastError(std::nullopt);
    } else if (failure->kind == ComposioServiceError::Kind::unavailable) {
        becomeUnavailable();
    } else {
        setLastError(failure);
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("integrations_list_failed"),
               {{QStringLiteral("error_kind"), failure->errorKind()}});
    }
    setLoading(false);
}

void IntegrationsSession::becomeUnavailable()
{
    if (m_unavailable)
        return;
    stopObserving();
    m_unavailable = true;
    setLastError(ComposioServiceError::unavailable());
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("integrations_unavailable"));
    Q_EMIT unavailableChanged();
}

std::optional<ComposioIntegration> IntegrationsSession::integration(const QString& slug) const
{
    for (const ComposioIntegration& entry : m_integrations) {
        if (entry.slug == slug)
            return entry;
    }
    return std::nullopt;
}

QString IntegrationsSession::displayName(const QString& slug) const
{
    if (const std::optional<ComposioIntegration> listed = integration(slug))
        return listed->name;
    return capitalisedSlugWords(slug);
}

QSet<QString> IntegrationsSession::allowedComposioToolNames()
{
    if (m_parts.settings.featureFlags().composio != PlumoraFeatureAvailability::enabled || m_unavailable)
        return {};
    if (m_integrations.empty()) {
        startRefresh();
        return {connectIntegrationToolName};
    }
    for (const ComposioIntegration& entry : m_integrations) {
        if (entry.status == ComposioIntegrationStatus::connected ||
            entry.status == ComposioIntegrationStatus::needsReconnect)
            return {useIntegrationToolName, connectIntegrationToolName};
    }
    return {connectIntegrationToolName};
}

std::optional<QString> IntegrationsSession::composioIntegrationsPromptLine() const
{
    if (m_parts.settings.featureFlags().composio != PlumoraFeatureAvailability::enabled || m_unavailable)
        return std::nullopt;
    QStringList connected;
    for (const ComposioIntegration& entry : m_integrations) {
        if (entry.status == ComposioIntegrationStatus::connected)
            connected << entry.name;
    }
    const QString names = connected.isEmpty() ? QStringLiteral("none") : connected.join(QStringLiteral(", "));
    return QStringLiteral("Connected app integrations: ") + names +
           QStringLiteral(". Act on them with use_integration ") +
           QStringLiteral(
               "(call it with only `toolkit` to list an app's actions first). If the user wants ") +
           QStringLiteral(
               "an app that isn't connected, offer to set it up and call connect_integration \u2014 ") +
           QStringLiteral("don't send them to Settings.");
}

std::optional<QString> IntegrationsSession::toolkitSlug(const QString& host) const
{
    if (host.isEmpty())
        return std::nullopt;
    if (host == m_parts.hosts.mail)
        return QStringLiteral("gmail");
    if (host == m_parts.hosts.calendar)
        return QStringLiteral("googlecalendar");
    return std::nullopt;
}

void IntegrationsSession::handleIntegrationCandidate(const std::optional<QString>& slug)
{
    if (m_parts.settings.featureFlags().composio != PlumoraFeatureAvailability::enabled || m_unavailable)
        return;
    if (!slug || !m_parts.access.userProfile().isAuthenticated)
        return;
    if (m_integrations.empty()) {
        if (m_isLoading)
            return;
        const Current captured = current();
        const QString candidate = *slug;
        startTask(m_parts.clock, this, QStringLiteral("integrations.reconsider"),
                  [this, captured, candidate](TaskContext) -> QCoro::Task<> {
                      QPointer<IntegrationsSession> self(this);
                      co_await refresh();
                      if (self && isCurrent(captured) && !m_integrations.empty())
                          handleIntegrationCandidate(candidate);
                  });
        return;
    }
    if (m_offerPhase.kind != OfferPhase::Kind::idle)
        return;
    if (const std::optional<ComposioIntegration> listed = integration(*slug)) {
        if (listed->status == ComposioIntegrationStatus::pending ||
            listed->status == ComposioIntegrationStatus::connected)
            return;
    }
    if (isPermanentlyDeclined(*slug) || isSnoozed(*slug) || m_offeredThisSessionSlugs.contains(*slug) ||
        !canPresentOffer())
        return;
    m_offeredThisSessionSlugs.insert(*slug);
    setOfferPhase(OfferPhase::offering(*slug));
    startAutoDismiss(*slug);
}

bool IntegrationsSession::canPresentOffer() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.stage.desktopPresenceMessage() && !m_parts.chat.desktopReplyPreviewMessage() &&
           !m_parts.voice.realtimeVoiceSessionActive() && !m_parts.beats.conversationBeatState() &&
           !m_parts.chat.activeConversationRequestID() && !m_justConnectedSlug;
}

bool IntegrationsSession::isPermanentlyDeclined(const QString& slug) const
{
    const std::optional<QString> key = userKey();
    if (!key)
        return false;
    const auto declined = m_declinedByUserKey.find(*key);
    return declined != m_declinedByUserKey.end() &&
           std::find(declined->second.begin(), declined->second.end(), slug) != declined->second.end();
}

bool IntegrationsSession::isSnoozed(const QString& slug) const
{
    const std::optional<QString> key = userKey();
    if (!key)
        return false;
    const auto user = m_snoozedByUserKey.find(*key);
    if (user == m_snoozedByUserKey.end())
        return false;
    const auto until = user->second.find(slug);
    return until != user->second.end() && until->second > ReferenceDate(m_parts.clock.now());
}

void IntegrationsSession::startAutoDismiss(const QString& slug)
{
    const Current captured{m_generation.advance(), m_userGeneration.current()};
    m_autoDismissTask.cancel();
    m_autoDismissTask = startTask(m_parts.clock, this, QStringLiteral("integrations.autoDismiss"),
                                  [this, captured, slug](TaskContext context) -> QCoro::Task<> {
                                      co_await context.sleepTolerant(offerLifetime);
                                      if (!isCurrent(captured) || m_offerPhase != OfferPhase::offering(slug))
                                          co_return;
                                      setOfferPhase(OfferPhase::idle());
                                      m_autoDismissTask = {};
                                  });
}

void IntegrationsSession::dismissCurrentOffer()
{
    m_generation.advance();
    m_autoDismissTask.cancel();
    m_autoDismissTask = {};
    setOfferPhase(OfferPhase::idle());
}

void IntegrationsSession::persistDecline(const QString& slug)
{
    const std::optional<QString> key = userKey();
    if (!key)
        return;
    std::vector<QString>& declined = m_declinedByUserKey[*key];
    if (std::find(declined.begin(), declined.end(), slug) != declined.end())
        return;
    declined.push_back(slug);
    PerUserStore<std::vector<QString>>(m_parts.defaults, QString::fromLatin1(declinedKey))
        .write(m_declinedByUserKey);
}

void IntegrationsSession::persistSnooze(const QString& slug)
{
    const std::optional<QString> key = userKey();
    if (!key)
        return;
    m_snoozedByUserKey[*key][slug] = ReferenceDate(
        m_parts.clock.now().addSecs(std::chrono::duration_cast<std::chrono::seconds>(snoozeLength).count()));
    PerUserStore<std::map<QString, ReferenceDate>>(m_parts.defaults, QString::fromLatin1(snoozedKey))
        .write(m_snoozedByUserKey);
}

void IntegrationsSession::answerNo()
{
    if (m_offerPhase.kind == OfferPhase::Kind::idle)
        return;
    persistDecline(m_offerPhase.slug);
    dismissCurrentOffer();
}

void IntegrationsSession::answerNotNow()
{
    if (m_offerPhase.kind == OfferPhase::Kind::idle)
        return;
    persistSnooze(m_offerPhase.slug);
    dismissCurrentOffer();
}

void IntegrationsSession::answerYes()
{
    if (m_offerPhase.kind == OfferPhase::Kind::offering)
        beginConnect(m_offerPhase.slug, true);
}

void IntegrationsSession::beginConnect(const QString& slug, bool showsConfirmationBubble)
{
    const Current captured{m_generation.advance(), m_userGeneration.current()};
    m_autoDismissTask.cancel();
    m_autoDismissTask = {};
    m_pollTask.cancel();
    setOfferPhase(OfferPhase::awaitingOAuth(slug));
    m_pollTask = startTask(m_parts.clock, this, QStringLiteral("integrations.connect"),
                           [this, slug, captured, showsConfirmationBubble](TaskContext context) {
                               return connectFlow(context, slug, captured, showsConfirmationBubble);
                           });
}

QCoro::Task<> IntegrationsSession::connectFlow(TaskContext context, QString slug, Current captured,
                                               bool showsConfirmationBubble)
{
    QPointer<IntegrationsSession> self(this);
    std::optional<SupabaseComposioService::Connection> connection;
    std::optional<ComposioServiceError> failure;
    try {
        connection = co_await m_parts.service.connect(slug);
    } catch (...) {
        failure = ComposioServiceError::classify(std::current_exception());
    }
    if (!self || !isCurrent(captured))
        co_return;
    // Only a secure page is handed to the browser: anything else from the backend ends the flow.
    if (connection && connection->redirectURL.scheme() != QLatin1String("https"))
        failure = ComposioServiceError::network();
    if (failure) {
        if (failure->kind == ComposioServiceError::Kind::unavailable) {
            becomeUnavailable();
            co_return;
        }
        finishConnectFailure(slug, *failure);
        m_pollTask = {};
        co_return;
    }
    const bool opened = co_await openAuthorisationPage(connection->redirectURL);
    if (!self || !isCurrent(captured))
        co_return;
    if (!opened) {
        finishConnectFailure(slug, ComposioServiceError::network());
        m_pollTask = {};
        co_return;
    }
    co_await pollUntilConnected(context, slug, connection->connectedAccountID, captured,
                                showsConfirmationBubble);
    if (self && isCurrent(captured))
        m_pollTask = {};
}

QCoro::Task<bool> IntegrationsSession::openAuthorisationPage(QUrl address)
{
    ApplicationLauncher& launcher = m_parts.launcher;
    const std::optional<LaunchableApplication> browser =
        co_await launcher.defaultHandler(QStringLiteral("https"));
    if (!browser)
        co_return false;
    const std::optional<QString> refused = co_await launcher.openAddress(address, *browser);
    co_return !refused;
}

QCoro::Task<> IntegrationsSession::pollUntilConnected(TaskContext context, QString slug,
                                                      QString connectedAccountID, Current captured,
                                                      bool showsConfirmationBubble)
{
    QPointer<IntegrationsSession> self(this);
    const QDateTime deadline = m_parts.clock.now().addSecs(
        std::chrono::duration_cast<std::chrono::seconds>(connectTimeLimit).count());
    while (m_parts.clock.now() < deadline) {
        co_await context.sleepTolerant(pollInterval);
        if (!self || !isCurrent(captured))
            co_return;
        std::optional<QString> status;
        try {
            status = co_await m_parts.service.connectionStatus(connectedAccountID);
        } catch (...) {
        }
        if (!self || !isCurrent(captured))
            co_return;
        if (!status || status->toUpper() != QLatin1String("ACTIVE"))
            continue;
        co_await refresh();
        if (!self || !isCurrent(captured))
            co_return;
        setOfferPhase(OfferPhase::idle());
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("integrations_connect_succeeded"),
               {{QStringLiteral("toolkit"), slug}});
        if (showsConfirmationBubble)
            showConfirmation(slug);
        co_return;
    }
    if (!isCurrent(captured))
        co_return;
    setOfferPhase(OfferPhase::idle());
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("integrations_connect_timeout"),
           {{QStringLiteral("toolkit"), slug}});
}

void IntegrationsSession::finishConnectFailure(const QString& slug, const ComposioServiceError& error)
{
    setOfferPhase(OfferPhase::idle());
    setLastError(error);
    record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("integrations_connect_failed"),
           {{QStringLiteral("toolkit"), slug}, {QStringLiteral("error_kind"), error.errorKind()}});
}

void IntegrationsSession::showConfirmation(const QString& slug)
{
    setJustConnectedSlug(slug);
    m_confirmationTask.cancel();
    m_confirmationTask = startTask(m_parts.clock, this, QStringLiteral("integrations.confirmation"),
                                   [this, slug](TaskContext context) -> QCoro::Task<> {
                                       co_await context.sleepTolerant(confirmationLength);
                                       if (m_justConnectedSlug == slug)
                                           setJustConnectedSlug(std::nullopt);
                                       m_confirmationTask = {};
                                   });
}

void IntegrationsSession::disconnect(const QString& slug)
{
    const std::optional<ComposioIntegration> listed = integration(slug);
    if (!listed || !listed->connectedAccountID)
        return;
    const GenerationCounter::Value user = m_userGeneration.current();
    const QString accountID = *listed->connectedAccountID;
    startTask(m_parts.clock, this, QStringLiteral("integrations.disconnect"),
              [this, slug, accountID, user](TaskContext) { return disconnectFlow(slug, accountID, user); });
}

QCoro::Task<> IntegrationsSession::disconnectFlow(QString slug, QString connectedAccountID,
                                                  GenerationCounter::Value user)
{
    QPointer<IntegrationsSession> self(this);
    std::optional<ComposioServiceError> failure;
    try {
        co_await m_parts.service.disconnect(connectedAccountID);
    } catch (...) {
        failure = ComposioServiceError::classify(std::current_exception());
    }
    // The account went away with its user: nothing of theirs is written into the next one's.
    if (!self || !userIsCurrent(user))
        co_return;
    if (failure && failure->kind == ComposioServiceError::Kind::unavailable) {
        becomeUnavailable();
        co_return;
    }
    if (failure) {
        setLastError(failure);
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("integrations_disconnect_failed"),
               {{QStringLiteral("toolkit"), slug}, {QStringLiteral("error_kind"), failure->errorKind()}});
    } else {
        record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("integrations_disconnected"),
               {{QStringLiteral("toolkit"), slug}});
    }
    co_await refresh();
}

void IntegrationsSession::setOfferPhase(OfferPhase phase)
{
    if (published::assignValue(m_offerPhase, std::move(phase)))
        Q_EMIT offerPhaseChanged();
}

void IntegrationsSession::setIntegrations(std::vector<ComposioIntegration> integrations)
{
    if (published::assignValue(m_integrations, std::move(integrations)))
        Q_EMIT integrationsChanged();
}

void IntegrationsSession::setLoading(bool loading)
{
    if (published::assignValue(m_isLoading, loading))
        Q_EMIT isLoadingChanged();
}

void IntegrationsSession::setLastError(std::optional<ComposioServiceError> error)
{
    if (published::assignValue(m_lastError, std::move(error)))
        Q_EMIT lastErrorChanged();
}

void IntegrationsSession::setJustConnectedSlug(std::optional<QString> slug)
{
    if (published::assignValue(m_justConnectedSlug, std::move(slug)))
        Q_EMIT justConnectedSlugChanged();
}

void IntegrationsSession::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                                 DiagnosticsMetadata metadata) const
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, integrationsCategory, message,
                                    metadata.empty() ? std::nullopt : std::optional(std::move(metadata)));
}

} // namespace plumora
