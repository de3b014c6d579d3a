#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionInspectorAnimationLabelFormatter.h"

namespace plumora {

struct CompanionInspector::Reaction
{
    CompanionAnimationPlayback playback;
    QString label;
    QString status;
};

CompanionInspector::CompanionInspector(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

CompanionInspector::~CompanionInspector() = default;

QString CompanionInspector::reactionAuditSemanticLabel(CompanionReactionIntent intent)
{
    switch (intent) {
    case CompanionReactionIntent::affection:
        return QStringLiteral("feeling loved");
    case CompanionReactionIntent::playful:
        return QStringLiteral("feeling playful");
    case CompanionReactionIntent::curiosity:
        return QStringLiteral("feeling curious");
    case CompanionReactionIntent::comfort:
        return QStringLiteral("offering comfort");
    case CompanionReactionIntent::frustration:
        return QStringLiteral("feeling frustrated");
    case CompanionReactionIntent::surprise:
        return QStringLiteral("surprised!");
    case CompanionReactionIntent::heartbreak:
        return QStringLiteral("heartbroken");
    case CompanionReactionIntent::bored:
        return QStringLiteral("feeling bored");
    case CompanionReactionIntent::tired:
        return QStringLiteral("feeling sleepy");
    case CompanionReactionIntent::hungry:
        return QStringLiteral("feeling hungry");
    case CompanionReactionIntent::shy:
        return QStringLiteral("feeling shy");
    case CompanionReactionIntent::disgusted:
        return QStringLiteral("grossed out");
    case CompanionReactionIntent::cozy:
        return QStringLiteral("feeling cozy");
    case CompanionReactionIntent::amused:
        return QStringLiteral("amused");
    case CompanionReactionIntent::groovy:
        return QStringLiteral("feeling groovy");
    case CompanionReactionIntent::sated:
        return QStringLiteral("feeling full");
    }
    return {};
}

QString CompanionInspector::companionName() const
{
    return m_parts.chat.companionName();
}

CompanionInspector::Reaction CompanionInspector::reaction(CompanionReactionIntent intent) const
{
    const CompanionReactionPlaybacks& reactions = m_parts.reactions;
    std::optional<CompanionAnimationPlayback> playback = reactions.preferredReactionPlayback(intent);
    if (!playback)
        playback = reactions.genericReactPlayback(CompanionReactionCatalog::definition(intent).emote);
    const QString label = reactionAuditSemanticLabel(intent);
    return Reaction{*playback, label, companionName() + QStringLiteral(" is ") + label};
}

void CompanionInspector::inspectorPlayAnimation(const QString& animationName, bool loops)
{
    // Plays even over a rest; the queued reminder stays queued.
    m_parts.placement.interruptReminderSleepIfNeeded(false);
    DesktopStageModel& stage = m_parts.stage;
    stage.beginDesktopMotionSequence();
    m_parts.settling.holdDesktopPosition();
    stage.clearCursorAttention();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopInteractionHoldUntil(
        m_parts.clock.now().addMSecs(qint64((loops ? loopingHoldSeconds : singleHoldSeconds) * 1000.0)));
    if (m_parts.scene.state().lastEmote != QStringLiteral("inspector"))
        m_parts.scene.updateState(
            [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("inspector"); });
    if (const auto& scene = m_parts.scene.companionScene())
        scene->invalidatePlaybackRequest();

    NativeSpineTrackPlayback clearTrack1;
    clearTrack1.trackIndex = 1;
    clearTrack1.loops = false;
    clearTrack1.timeScale = 1.0f;
    m_parts.playback.setCompanionPlayback(animationName, loops, {clearTrack1}, {}, true, 1.0f);

    const CompanionPack* pack = m_parts.scene.selectedPack();
    const QString status = QStringLiteral("Inspector: ") +
                           CompanionInspectorAnimationLabelFormatter::displayLabel(
                               animationName, pack ? std::optional<QString>(pack->id()) : std::nullopt);
    if (m_parts.status.statusMessage() != status)
        m_parts.status.setStatusMessage(status);
}

void CompanionInspector::inspectorTriggerReaction(CompanionReactionIntent intent)
{
    m_parts.placement.interruptReminderSleepIfNeeded(false);
    const Reaction shown = reaction(intent);
    m_parts.responses.triggerDesktopResponse(shown.playback, shown.status, shown.label,
                                             m_parts.random.uniform(4.0, 6.0), false);
}

void CompanionInspector::inspectorTriggerReaction(const QString& intent)
{
    if (const auto parsed = fromRawValue<CompanionReactionIntent>(intent))
        inspectorTriggerReaction(*parsed);
}

void CompanionInspector::inspectorSetEmotion(CompanionEmotionMood mood, double intensity)
{
    const QDateTime now = m_parts.clock.now();
    m_parts.scene.updateState([&](CompanionRuntimeState& state) {
        state.emotion = CompanionEmotionState{mood, intensity, now};
    });
    m_parts.status.setStatusMessage(QStringLiteral("Emotion: ") + rawValue(mood));
}

void CompanionInspector::inspectorSetEmotion(const QString& mood, double intensity)
{
    if (const auto parsed = fromRawValue<CompanionEmotionMood>(mood))
        inspectorSetEmotion(*parsed, intensity);
}

void CompanionInspector::inspectorRestoreNormalMode()
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopInteractionHoldUntil(std::nullopt);
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
    m_parts.settling.restoreDesktopIdlePose(true, false);
}

void CompanionInspector::cycleNextReaction()
{
    MenuRoutingModel& menu = m_parts.menu;
    if (!menu.reactionAuditMode()) {
        m_parts.moments.triggerProactiveMoment();
        return;
    }
    if (!m_parts.stage.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            QStringLiteral("Create an account to unlock companion actions."), true, false);
        return;
    }
    // A queued rest keeps the companion asleep.
    if (m_parts.placement.interruptReminderSleepIfNeeded(false))
        return;
    const auto& intents = CompanionReactionCatalog::orderedIntents;
    const int count = int(intents.size());
    const int index = ((menu.reactionAuditIndex() % count) + count) % count;
    menu.setReactionAuditIndex((index + 1) % count);
    const Reaction shown = reaction(intents[std::size_t(index)]);
    m_parts.responses.triggerDesktopResponse(shown.playback, shown.status, shown.label,
                                             m_parts.random.uniform(3.0, 4.0), true);
}

} // namespace plumora
