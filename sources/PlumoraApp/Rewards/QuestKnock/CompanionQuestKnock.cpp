#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraQuestKnockLibrary.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserCalendar.h"

namespace plumora {

namespace {

bool enabled(PlumoraFeatureAvailability availability)
{
    return availability == PlumoraFeatureAvailability::enabled;
}

} // namespace

CompanionQuestKnock::CompanionQuestKnock(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)),
      m_stamps(m_parts.defaults, QString::fromLatin1(lastDayDefaultsKey)), m_dismiss(m_parts.clock)
{
}

CompanionQuestKnock::~CompanionQuestKnock() = default;

void CompanionQuestKnock::noteInteraction()
{
    if (!featuresEnabled())
        return;
    const std::optional<QString> userKey = m_parts.userState.stateUserKey();
    if (!userKey)
        return;
    const QString today = todayKey();
    const bool stampedToday = stampFor(*userKey) == today;
    if (m_phase != QuestKnockPhase::idle && !stampedToday)
        returnToIdle();
    if (m_phase != QuestKnockPhase::idle || stampedToday || isSuppressed())
        return;
    if (const std::optional<QuestKnock> knock = makeKnock())
        present(*knock);
}

bool CompanionQuestKnock::canPresentToday()
{
    if (!featuresEnabled())
        return false;
    const std::optional<QString> userKey = m_parts.userState.stateUserKey();
    if (!userKey || stampFor(*userKey) == todayKey() || isSuppressed())
        return false;
    return makeKnock().has_value();
}

void CompanionQuestKnock::finishForToday(const QString& reason)
{
    if (m_phase != QuestKnockPhase::presented)
        return;
    m_dismiss.stop();
    // The bubble goes with the knock, unless something else has taken it meanwhile.
    if (m_presented && m_parts.stage.desktopPresenceMessage() == m_presented->line)
        m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    setPhase(QuestKnockPhase::doneForToday, std::nullopt);
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info,
                                    QString::fromLatin1(diagnosticsCategory),
                                    QStringLiteral("quest_knock_dismissed"),
                                    DiagnosticsMetadata{{QStringLiteral("dismiss_kind"), reason}});
}

void CompanionQuestKnock::devRearmForToday()
{
    returnToIdle();
    const std::optional<QString> userKey = m_parts.userState.stateUserKey();
    if (!userKey)
        return;
    auto stamps = m_stamps.load();
    if (stamps.erase(*userKey) > 0)
        m_stamps.write(stamps);
}

void CompanionQuestKnock::returnToIdle()
{
    m_dismiss.stop();
    setPhase(QuestKnockPhase::idle, std::nullopt);
}

bool CompanionQuestKnock::featuresEnabled() const
{
    const PlumoraFeatureFlags& flags = m_parts.settings.featureFlags();
    return enabled(flags.questKnock) && enabled(flags.quests) && m_parts.access.companionFeaturesUnlocked();
}

QString CompanionQuestKnock::todayKey() const
{
    return PlumoraMissionLedgerState::localDayKey(m_parts.clock.now(), m_parts.calendar.timeZone());
}

std::optional<QString> CompanionQuestKnock::stampFor(const QString& userKey)
{
    // Read afresh each time: the stored stamps are the only memory of a knock across launches.
    const auto stamps = m_stamps.load();
    const auto entry = stamps.find(userKey);
    return entry == stamps.end() ? std::nullopt : std::optional(entry->second);
}

bool CompanionQuestKnock::isSuppressed() const
{
    const UserStateModel& user = m_parts.userState;
    return user.companionCareState(user.activeProgressionCompanionID()).care < minimumCare ||
           m_parts.turn.realtimeVoiceSessionActive() || m_parts.stageState.facts().companionAttentionHeld;
}

bool CompanionQuestKnock::holdsDesktopRestingPose() const
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    switch (m_parts.locomotion.desktopSettledPose()) {
    case DesktopSettledPose::sleeping:
    case DesktopSettledPose::seated:
    case DesktopSettledPose::otherPose:
        return true;
    case DesktopSettledPose::moving:
    case DesktopSettledPose::idling:
        return false;
    }
    return false;
}

std::optional<QuestKnock> CompanionQuestKnock::makeKnock()
{
    const PlumoraMissionLedgerState ledger =
        m_parts.userState.resolvedMissionLedgerState(m_parts.clock.now(), m_parts.calendar.timeZone());
    if (!ledger.dailyMissionSet)
        return std::nullopt;
    for (const PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions) {
        if (mission.completed || mission.claimed)
            continue;
        return QuestKnock{.line = PlumoraQuestKnockLibrary::line(mission.feature, false, m_parts.random),
                          .featuredMissionID = mission.id,
                          .isThankYou = false};
    }
    return QuestKnock{.line = PlumoraQuestKnockLibrary::line(std::nullopt, true, m_parts.random),
                      .featuredMissionID = QString(),
                      .isThankYou = true};
}

void CompanionQuestKnock::present(const QuestKnock& knock)
{
    const QString status = knock.isThankYou ? QStringLiteral("All caught up for today")
                                            : QStringLiteral("Bringing you today's quest");
    if (holdsDesktopRestingPose())
        playResting(knock, status);
    else
        playReaction(knock, status);

    setPhase(QuestKnockPhase::presented, knock);
    if (published::assignValue(m_lastPresented, std::optional(knock)))
        Q_EMIT lastPresentedKnockChanged();
    stampDay(todayKey());
    if (m_parts.diagnostics) {
        DiagnosticsMetadata metadata{{QStringLiteral("is_thank_you"),
                                      knock.isThankYou ? QStringLiteral("true") : QStringLiteral("false")}};
        if (!knock.isThankYou)
            metadata.emplace(QStringLiteral("mission_id"), knock.featuredMissionID);
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info,
                                    QString::fromLatin1(diagnosticsCategory),
                                    QStringLiteral("quest_knock_presented"), metadata);
    }
    m_dismiss.start(seconds(holdSeconds), [this] { finishForToday(QStringLiteral("timeout")); });
}

void CompanionQuestKnock::playResting(const QuestKnock& knock, const QString& status)
{
    // The companion keeps its pose: only the bubble, the status and the spoken line.
    m_parts.stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    m_parts.stage.setDesktopPresenceMessage(knock.line);
    m_parts.status.setStatusMessage(status);
    const QDateTime until = m_parts.clock.now().addMSecs(qint64(holdSeconds * 1000));
    const std::optional<QDateTime>& hold = m_parts.stage.desktopInteractionHoldUntil();
    if (!hold || *hold < until)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(knock.line, false);
}

void CompanionQuestKnock::playReaction(const QuestKnock& knock, const QString& status)
{
    using Intent = CompanionReactionIntent;
    const CompanionReactionPlaybacks& reactions = m_parts.reactions;
    Intent chosen = Intent::affection;
    std::optional<CompanionAnimationPlayback> playback;
    for (const Intent intent : {Intent::playful, Intent::curiosity, Intent::affection}) {
        if ((playback = reactions.preferredReactionPlayback(intent))) {
            chosen = intent;
            break;
        }
    }
    if (!playback)
        playback = reactions.genericReactPlayback(CompanionReactionCatalog::definition(chosen).emote);
    m_parts.responses.triggerDesktopResponse(*playback, status, knock.line, holdSeconds, true);
}

void CompanionQuestKnock::stampDay(const QString& dayKey)
{
    const std::optional<QString> userKey = m_parts.userState.stateUserKey();
    if (!enabled(m_parts.settings.featureFlags().questKnock) || !userKey)
        return;
    auto stamps = m_stamps.load();
    stamps[*userKey] = dayKey;
    m_stamps.write(stamps);
}

void CompanionQuestKnock::setPhase(QuestKnockPhase phase, std::optional<QuestKnock> knock)
{
    if (m_phase == phase && m_presented == knock)
        return;
    m_phase = phase;
    m_presented = std::move(knock);
    Q_EMIT phaseChanged();
}

} // namespace plumora
