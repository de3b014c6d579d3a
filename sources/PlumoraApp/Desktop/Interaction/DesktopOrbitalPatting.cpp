#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPatting.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopOverlayPlacement.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionDisplayModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr double kOutroShortest = 0.6;
constexpr double kOutroLongest = 2.2;
constexpr double kOutroWithoutScene = 0.9;
constexpr double kOutroHoldLead = 0.4;

QString pattingClipBaseName(DesktopOrbitalPatting::PattingPhaseAnimation animation)
{
    using A = DesktopOrbitalPatting::PattingPhaseAnimation;
    switch (animation) {
    case A::phase1:
        return QStringLiteral("patting_A_phase1");
    case A::phase2:
        return QStringLiteral("patting_A_phase2");
    case A::phase3Loop:
        return QStringLiteral("patting_A_phase3_loop");
    case A::phase4:
        return QStringLiteral("patting_A_phase4");
    }
    return {};
}

QDateTime pattingLater(const QDateTime& at, double seconds)
{
    return at.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

DesktopOrbitalPatting::DesktopOrbitalPatting(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_outroTask(parts.clock, this, QStringLiteral("patting.outro"))
{
}

DesktopOrbitalPatting::~DesktopOrbitalPatting() = default;

bool DesktopOrbitalPatting::secondsPassed(const std::optional<QDateTime>& since, double seconds,
                                          const QDateTime& now) const
{
    return !since || secondsBetween(*since, now) >= seconds;
}

bool DesktopOrbitalPatting::pattingActive() const
{
    return m_phase == DesktopPattingPhase::intro || m_phase == DesktopPattingPhase::sustain;
}

bool DesktopOrbitalPatting::pettingInProgress() const
{
    return m_phase != DesktopPattingPhase::idle;
}

bool DesktopOrbitalPatting::blockedByFigureState() const
{
    const CompanionRuntimeState& state = m_parts.scene.state();
    if (state.activePlacement != CompanionPlacement::desktop || state.queuedReminder)
        return true;
    if (m_parts.conversation &&
        (m_parts.conversation->conversationBeatState() || m_parts.conversation->activeSpeechBasePlayback()))
        return true;
    const DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne() || m_parts.chat.desktopConversationPending())
        return true;
    if (m_parts.listening && m_parts.listening->desktopIsListening())
        return true;
    return !stage.companionFeaturesUnlocked();
}

void DesktopOrbitalPatting::updateDesktopOrbitalPatting(std::optional<QPointF> stagePoint, QSizeF stageSize,
                                                        QSizeF avatarSize)
{
    if (blockedByFigureState()) {
        if (pattingActive())
            endOrbitalPatting(OrbitalPattingEndReason::interrupted);
        else
            resetOrbitalPattingDetectionState();
        return;
    }
    if (!stagePoint) {
        if (pattingActive())
            endOrbitalPatting(OrbitalPattingEndReason::released);
        else
            resetOrbitalPattingDetectionState();
        return;
    }

    const QPointF origin = m_parts.overlay.currentDesktopOrigin(stageSize, avatarSize);
    const std::optional<QRectF> bounds = m_parts.figure.desktopFigureNormalizedBounds();
    const QRectF figure = DesktopOrbitalPattingDetector::figureRect(origin, avatarSize, bounds);
    const QPointF centre = DesktopOrbitalPattingDetector::presenceCentre(figure);
    const QPointF offset = *stagePoint - centre;
    const double r = std::hypot(offset.x(), offset.y());

    // With the radial menu open, the band of buttons above the figure is theirs.
    if (m_parts.stage.desktopActionMenuVisible() &&
        stagePoint->y() <= origin.y() + std::max(0.28 * avatarSize.height(), 42.0) &&
        std::abs(offset.x()) <= std::max(0.52 * avatarSize.width(), 58.0)) {
        resetOrbitalPattingDetectionState();
        return;
    }

    const DesktopOrbitalPattingDetector::Radii radii = DesktopOrbitalPattingDetector::radii(figure);
    const QDateTime now = m_parts.clock.now();
    m_detector.noteZones(r, radii, now);

    if (r > radii.ringOuter) {
        resetOrbitalPattingDetectionState();
        if (pattingActive() && secondsPassed(m_lastActivityAt, inactivityEndSeconds, now))
            endOrbitalPatting(OrbitalPattingEndReason::released);
        return;
    }
    if (r >= radii.ringInner)
        m_detector.recordAngle(std::atan2(offset.y(), offset.x()), now);
    if (r <= radii.contact)
        m_detector.recordContact(offset, now);

    const auto arc = m_detector.arcSummary();
    const bool arcAccepted = DesktopOrbitalPattingDetector::arcAccepted(arc);
    const bool rubAccepted =
        DesktopOrbitalPattingDetector::rubAccepted(m_detector.rubSummary(now), radii.sizeBasis);
    const double contactAge = m_detector.contactAgeSeconds(now);

    if (m_phase == DesktopPattingPhase::idle || m_phase == DesktopPattingPhase::outro) {
        if (m_cooldownUntil && now < *m_cooldownUntil)
            return;
        if (m_parts.locomotion.desktopSettledPose() != DesktopSettledPose::idling) {
            resetOrbitalPattingDetectionState();
            return;
        }
        if ((contactAge <= DesktopOrbitalPattingDetector::maximumContactAgeSeconds && arcAccepted) ||
            rubAccepted)
            beginOrbitalPatting(now);
        return;
    }
    if (r <= radii.contact || arc.total > activitySweep) {
        m_lastActivityAt = now;
        keepDesktopPattingAlive(now);
    } else if (secondsPassed(m_lastActivityAt, inactivityEndSeconds, now)) {
        endOrbitalPatting(OrbitalPattingEndReason::released);
    }
}

void DesktopOrbitalPatting::beginOrbitalPatting(const QDateTime& at)
{
    const CompanionStatsModel::CompanionStats stats = m_parts.stats.companionStats();
    if (stats.dailyLimitReached) {
        if (secondsPassed(m_limitNoticeAt, limitNoticeRepeatSeconds, at)) {
            m_limitNoticeAt = at;
            m_parts.stage.setDesktopPresenceMessage(pettingDailyLimitMessage());
            m_parts.status.setStatusMessage(m_parts.chat.companionName() +
                                            QStringLiteral(" is fully charged for today"));
            m_parts.stage.setDesktopInteractionHoldUntil(pattingLater(at, limitNoticeHoldSeconds));
        }
        resetOrbitalPattingDetectionState();
        return;
    }
    if (m_parts.placement.interruptReminderSleepIfNeeded(false)) {
        resetOrbitalPattingDetectionState();
        return;
    }
    const auto phase1 = pattingPhaseAnimationName(PattingPhaseAnimation::phase1);
    const auto phase2 = pattingPhaseAnimationName(PattingPhaseAnimation::phase2);
    const auto phase3 = pattingPhaseAnimationName(PattingPhaseAnimation::phase3Loop);
    if (!phase1 || !phase2 || !phase3) {
        resetOrbitalPattingDetectionState();
        return;
    }

    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.petCount += 1; });
    m_parts.display.setPetFloatTrigger(m_parts.display.petFloatTrigger() + 1);
    m_parts.progression.applyCareActionToActiveCompanion(PlumoraCareAction::patCompanion);
    m_parts.progression.recordMissionEvent(PlumoraMissionEvent::pat(1));

    CompanionStatsModel::CompanionStats optimistic = stats;
    optimistic.totalPets += 1;
    optimistic.dailyPets += 1;
    optimistic.dailyLimitReached = optimistic.dailyPets >= dailyPetLimit;
    m_parts.stats.setCompanionStats(optimistic);
    const qint64 dailyPets = optimistic.dailyPets;

    recordPetAtBackend();

    m_parts.stage.beginDesktopMotionSequence();
    m_parts.locomotion.holdDesktopPosition();
    m_parts.stage.clearCursorAttention();
    m_parts.stage.setDesktopResponseAnimationExpiresAt(std::nullopt);

    keepDesktopPattingAlive(at);
    m_lastActivityAt = at;

    m_parts.stage.setDesktopPresenceMessage(pettingIntroMessage(dailyPets));
    m_parts.status.setStatusMessage(pettingStatusMessage(dailyPets));

    const QString emote = QStringLiteral("pet");
    const CompanionEmotionState emotion = CompanionPlaybackRules::emotionFromEmote(emote, m_parts.clock);
    m_parts.scene.updateState([&](CompanionRuntimeState& state) {
        state.lastEmote = emote;
        state.emotion = emotion;
    });

    // The phase is set before the clips, so the playback knows them for petting clips.
    setPhase(DesktopPattingPhase::intro, at);
    m_parts.playback.setCompanionPlayback(*phase1, false, {}, {{*phase2, false, 0}, {*phase3, true, 0}}, true,
                                          1.0f);
    m_parts.questKnock.noteInteraction();
}

void DesktopOrbitalPatting::recordPetAtBackend()
{
    SupabaseInteractionService* interaction = m_parts.interaction;
    if (!interaction)
        return;
    startTask(m_parts.clock, this, QStringLiteral("patting.recordPet"),
              [this, interaction](TaskContext context) -> QCoro::Task<> {
                  try {
                      const auto answer = co_await interaction->recordPet(context, 1);
                      if (context.isCancelled())
                          co_return;
                      m_parts.stats.setCompanionStats(answer);
                      m_parts.scene.updateState(
                          [&](CompanionRuntimeState& state) { state.petCount = answer.totalPets; });
                  } catch (const TaskCancelled&) {
                      throw;
                  } catch (...) {
                      // The optimistic count stays; nothing is shown.
                  }
              });
}

void DesktopOrbitalPatting::keepDesktopPattingAlive(const QDateTime& at)
{
    extendHold(pattingLater(at, keepAliveHoldSeconds));
    if (m_phase == DesktopPattingPhase::intro && secondsPassed(m_phaseChangedAt, introToSustainSeconds, at))
        setPhase(DesktopPattingPhase::sustain, at);
}

void DesktopOrbitalPatting::extendHold(const QDateTime& until)
{
    const auto& current = m_parts.stage.desktopInteractionHoldUntil();
    if (!current || *current < until)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
}

void DesktopOrbitalPatting::endOrbitalPatting(OrbitalPattingEndReason reason)
{
    if (!pattingActive())
        return;
    const QDateTime now = m_parts.clock.now();
    resetOrbitalPattingDetectionState();
    m_cooldownUntil = pattingLater(now, cooldownSeconds);

    const std::optional<QString> idle = m_parts.playback.randomIdleAnimationName(nullptr, false);
    const std::optional<QString> outro = pattingPhaseAnimationName(PattingPhaseAnimation::phase4);
    if (!outro) {
        setPhase(DesktopPattingPhase::idle, now);
        m_parts.playback.setCompanionPlayback(idle, true, {}, {}, true, 1.0f);
        return;
    }
    // Still a petting clip while the outro plays, so the playback does not cancel it.
    setPhase(DesktopPattingPhase::outro, now);
    m_parts.playback.setCompanionPlayback(*outro, false, {}, {{idle.value_or(*outro), true, 0}}, true, 1.0f);
    if (reason == OrbitalPattingEndReason::released)
        m_parts.stage.setDesktopPresenceMessage(pettingClosingMessage());

    const auto scene = m_parts.scene.companionScene();
    const double outroLength =
        scene ? std::clamp(scene->duration(*outro), kOutroShortest, kOutroLongest) : kOutroWithoutScene;
    m_parts.stage.setDesktopInteractionHoldUntil(pattingLater(now, kOutroHoldLead + outroLength));
    m_outroTask.start([this, outroLength](TaskContext context) -> QCoro::Task<> {
        if (co_await context.sleepTolerant(seconds(outroLength)))
            co_return;
        if (m_phase == DesktopPattingPhase::outro)
            setPhase(DesktopPattingPhase::idle, m_parts.clock.now());
    });
}

void DesktopOrbitalPatting::hardCancelOrbitalPattingForExternalPlayback()
{
    if (m_phase == DesktopPattingPhase::idle)
        return;
    const QDateTime now = m_parts.clock.now();
    setPhase(DesktopPattingPhase::idle, now);
    resetOrbitalPattingDetectionState();
    m_cooldownUntil = pattingLater(now, cooldownSeconds);
}

void DesktopOrbitalPatting::setPhase(DesktopPattingPhase phase, const QDateTime& at)
{
    m_phase = phase;
    m_phaseChangedAt = at;
}

std::optional<QString> DesktopOrbitalPatting::pattingPhaseAnimationName(PattingPhaseAnimation animation) const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (!pack)
        return std::nullopt;
    const auto scene = m_parts.scene.companionScene();
    const QStringList names = scene ? scene->runtimeAnimationNames() : QStringList();
    const QString key = QString(pack->id()).replace(QLatin1Char('-'), QLatin1Char('_')).toLower();
    const QString clip = pattingClipBaseName(animation);
    for (const QString& candidate : {key + QLatin1Char('_') + clip, key + QLatin1Char('/') + clip,
                                     QStringLiteral("interactions/") + clip})
        if (names.contains(candidate))
            return candidate;
    return std::nullopt;
}

bool DesktopOrbitalPatting::isCurrentPackPattingPhaseAnimation(const QString& animationName) const
{
    if (m_phase == DesktopPattingPhase::idle)
        return false;
    for (auto animation : {PattingPhaseAnimation::phase1, PattingPhaseAnimation::phase2,
                           PattingPhaseAnimation::phase3Loop, PattingPhaseAnimation::phase4})
        if (pattingPhaseAnimationName(animation) == animationName)
            return true;
    return false;
}

void DesktopOrbitalPatting::devResetPetEnergy()
{
    CompanionStatsModel::CompanionStats stats = m_parts.stats.companionStats();
    stats.dailyPets = 0;
    stats.dailyLimitReached = false;
    m_parts.stats.setCompanionStats(stats);
    m_cooldownUntil.reset();
    m_limitNoticeAt.reset();
    resetOrbitalPattingDetectionState();
}

QString DesktopOrbitalPatting::pick(const QStringList& lines)
{
    return lines.at(int(m_parts.random.uniformInt(0, lines.size() - 1)));
}

const QStringList& DesktopOrbitalPatting::pettingIntroFallbackLines()
{
    static const QStringList lines{QStringLiteral("Right there..."),   QStringLiteral("Don't stop."),
                                   QStringLiteral("That's the spot."), QStringLiteral("Mmm."),
                                   QStringLiteral("Okay, okay."),      QStringLiteral("Soft.")};
    return lines;
}

const QStringList& DesktopOrbitalPatting::pettingClosingLines()
{
    static const QStringList lines{QStringLiteral("That was nice."), QStringLiteral("Thanks for that."),
                                   QStringLiteral("Good little reset."), QStringLiteral("I needed that."),
                                   QStringLiteral("Better.")};
    return lines;
}

const QStringList& DesktopOrbitalPatting::pettingDailyLimitLines()
{
    static const QStringList lines{QStringLiteral("I'm all pet'd out for today. Tomorrow?"),
                                   QStringLiteral("My energy's full! Come back tomorrow."),
                                   QStringLiteral("That's enough love for one day. Save some for later!"),
                                   QStringLiteral("I need to recharge. See you tomorrow!"),
                                   QStringLiteral("Full battery! You've been so generous today.")};
    return lines;
}

QString DesktopOrbitalPatting::pettingIntroMessage(qint64 dailyPets)
{
    switch (dailyPets) {
    case 1:
        return QStringLiteral("Mmm, that's nice.");
    case 2:
        return QStringLiteral("More? Okay.");
    case 3:
        return QStringLiteral("I could get used to this.");
    case 5:
        return QStringLiteral("Halfway through today's energy.");
    case 8:
        return QStringLiteral("Getting sleepy from all this love.");
    case 10:
        return QStringLiteral("That's the last one for today.");
    default:
        return pick(pettingIntroFallbackLines());
    }
}

QString DesktopOrbitalPatting::pettingStatusMessage(qint64 dailyPets) const
{
    const QString name = m_parts.chat.companionName();
    if (dailyPets >= dailyPetLimit)
        return name + QStringLiteral(" is fully charged");
    return name + QStringLiteral(" leaned into that (%1/%2 today)").arg(dailyPets).arg(dailyPetLimit);
}

QString DesktopOrbitalPatting::pettingClosingMessage()
{
    return pick(pettingClosingLines());
}

QString DesktopOrbitalPatting::pettingDailyLimitMessage()
{
    return pick(pettingDailyLimitLines());
}

} // namespace plumora
