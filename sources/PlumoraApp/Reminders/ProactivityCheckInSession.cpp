#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"

#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

namespace plumora {

ProactivityCheckInSession::ProactivityCheckInSession(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

ProactivityCheckInSession::~ProactivityCheckInSession() = default;

CompanionTalkativenessLevel ProactivityCheckInSession::level() const
{
    return m_parts.talkativeness.talkativenessLevel();
}

ProactivityConditionState ProactivityCheckInSession::conditions(const QDateTime& now)
{
    m_presence.sample(now, m_parts.inputIdle.secondsSinceLastInput());
    ProactivityConditionState state;
    state.level = level();
    state.secondsPresent = m_presence.secondsPresent(now);
    state.featureEnabled =
        m_parts.settings.featureFlags().proactiveCheckins == PlumoraFeatureAvailability::enabled;
    state.secondsSinceLastCompanionMessage = secondsSinceLastCompanionMessage(now);
    state.minimumGap = ProactivityConditions::minimumGap(state.level);
    state.secondsSinceLastInput = m_parts.inputIdle.secondsSinceLastInput();
    state.onDesktop = m_parts.scene.state().activePlacement == CompanionPlacement::desktop;
    state.chatCollapsed = !m_parts.chat.desktopChatExpanded();
    state.chatSessionReady = m_parts.session && m_parts.session->isSendEnabled();
    state.sentToday = sentToday(now);
    state.dailyCap = ProactivityConditions::dailyCap(state.level);
    state.sessionIdle = m_phase == Phase::idle;
    return state;
}

int ProactivityCheckInSession::sentToday(const QDateTime& now) const
{
    const std::optional<QString>& userKey = m_parts.userState.stateUserKey();
    return userKey ? sentToday(*userKey, now) : 0;
}

int ProactivityCheckInSession::sentToday(const QString& userKey, const QDateTime& now) const
{
    const std::optional<QString> day = m_parts.defaults.string(QLatin1String(countDayKeyPrefix) + userKey);
    if (day != ProactivityConditions::dayStamp(now))
        return 0;
    return int(
        std::clamp<qint64>(m_parts.defaults.integer(QLatin1String(countKeyPrefix) + userKey).value_or(0), 0,
                           std::numeric_limits<int>::max()));
}

void ProactivityCheckInSession::recordSuccessfulSend(const QString& userKey, const QDateTime& now)
{
    const int count = sentToday(userKey, now);
    m_parts.defaults.setInteger(QLatin1String(countKeyPrefix) + userKey, qint64(count) + 1);
    m_parts.defaults.setString(QLatin1String(countDayKeyPrefix) + userKey,
                               ProactivityConditions::dayStamp(now));
}

double ProactivityCheckInSession::secondsSinceLastCompanionMessage(const QDateTime& now) const
{
    std::vector<std::pair<QString, QDateTime>> messages;
    if (m_parts.session) {
        for (const PersistedChatMessage& message : m_parts.session->canonicalMessages())
            messages.emplace_back(message.role, message.createdAt);
    }
    return ProactivityConditions::secondsSinceLastAssistantMessage(messages, now);
}

QCoro::Task<bool> ProactivityCheckInSession::maybePerformProactiveCheckIn()
{
    if (m_parts.settings.featureFlags().proactiveCheckins != PlumoraFeatureAvailability::enabled)
        co_return false;
    co_return maybePerformCheckIn();
}

bool ProactivityCheckInSession::maybePerformCheckIn()
{
    if (!conditions(m_parts.clock.now()).allHold() || m_phase != Phase::idle)
        return false;
    const bool screenGranted =
        m_parts.permissions && m_parts.permissions->isGranted(PlumoraPrivacyPermission::screenRecording);
    begin(screenGranted ? Source::screenshot : Source::memory);
    return true;
}

void ProactivityCheckInSession::devForceCheckIn(Source source)
{
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop) {
        m_parts.status.setStatusMessage(QStringLiteral("Move ") + m_parts.chat.companionName() +
                                        QStringLiteral(" to the desktop to preview a check-in"));
        return;
    }
    if (m_phase != Phase::idle || m_parts.chat.desktopConversationPending() || !m_parts.session ||
        !m_parts.session->isSendEnabled())
        return;
    const QDateTime holdUntil = m_parts.clock.now().addMSecs(qint64(interactionHoldSeconds * 1000));
    const std::optional<QDateTime>& held = m_parts.stage.desktopInteractionHoldUntil();
    if (!held || *held < holdUntil)
        m_parts.stage.setDesktopInteractionHoldUntil(holdUntil);
    begin(source);
}

void ProactivityCheckInSession::begin(Source source)
{
    setPhase(Phase::generating);
    Q_EMIT checkInStarted(source);
}

void ProactivityCheckInSession::finishCheckIn()
{
    setPhase(Phase::idle);
}

void ProactivityCheckInSession::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

} // namespace plumora
