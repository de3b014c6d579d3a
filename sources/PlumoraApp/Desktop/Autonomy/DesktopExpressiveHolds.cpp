#include "PlumoraApp/Desktop/Autonomy/DesktopExpressiveHolds.h"

#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineStage.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

namespace plumora {

namespace {
using HoldRole = CompanionAnimationSemanticRole;
using HoldIntent = CompanionReactionIntent;

// A front context older than this counts as a long one.
constexpr double kHoldLongContextSeconds = 900;
constexpr std::pair<double, double> kHoldFallbackWalkVariance{0.82, 1.22};
constexpr double kHoldFallbackWalkDistance = 0.22;

// One overlay row of the table: the layered response, else its role groups, else an idle.
struct HoldOverlayRow
{
    CompanionAnimationSemanticRoleGroups base;
    CompanionOverlayMood mood;
    CompanionAnimationSemanticRoleGroups track1;
    CompanionAnimationSemanticRoleGroups track2;
    CompanionAnimationSemanticRoleGroups track3;
    CompanionAnimationSemanticRoleGroups roleGroups;
};

// The tolerance an in-place hold keeps for its whole run, given back on every way out.
class HoldMenuTolerance
{
public:
    explicit HoldMenuTolerance(DesktopAutonomyGates& gates) : m_gates(gates)
    {
        m_gates.adjustInPlaceActivityMenuToleranceDepth(1);
    }
    ~HoldMenuTolerance() { m_gates.adjustInPlaceActivityMenuToleranceDepth(-1); }
    HoldMenuTolerance(const HoldMenuTolerance&) = delete;
    HoldMenuTolerance& operator=(const HoldMenuTolerance&) = delete;

private:
    DesktopAutonomyGates& m_gates;
};
} // namespace

std::optional<DesktopSemanticMoment>
DesktopExpressiveHolds::expressiveHoldMoment(CompanionContextCategory category) const
{
    if (!m_parts.routines.activityRoutinesReady())
        return std::nullopt;
    using C = CompanionContextCategory;
    RandomSource& random = m_parts.random;
    const QDateTime now = m_parts.clock.now();

    const auto reaction = [this](HoldIntent intent) {
        if (auto preferred = m_parts.routines.routineParts().reactions->preferredReactionPlayback(intent))
            return *preferred;
        return m_parts.routines.routineParts().reactions->genericReactPlayback(
            CompanionReactionCatalog::definition(intent).emote);
    };
    const auto rolePlayback = [this](const CompanionAnimationSemanticRoleGroups& groups,
                                     const QString& emote) {
        std::optional<QString> name = m_parts.routines.routineRoleAnimation(groups);
        if (!name)
            name = m_parts.routines.routineParts().playback->randomIdleAnimationName(nullptr, false);
        return m_parts.routines.routineLoopingPlayback(name, emote);
    };
    const auto overlay = [&](const HoldOverlayRow& row, const QString& emote) {
        if (auto layered = m_parts.routines.routineParts().resolution->overlayResponsePlayback(
                row.base, row.mood, row.track1, row.track2, row.track3, emote))
            return *layered;
        return rolePlayback(row.roleGroups, emote);
    };
    const auto pick = [&random](const QStringList& pool) -> std::optional<QString> {
        if (pool.isEmpty())
            return std::nullopt;
        return pool.at(qsizetype(random.uniformInt(0, pool.size() - 1)));
    };

    CompanionAnimationPlayback playback;
    QString caption;
    QStringList pool;
    switch (category) {
    case C::music:
        if (random.chance(0.4)) {
            playback = reaction(HoldIntent::groovy);
            caption = QStringLiteral(" caught the rhythm");
            pool = PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(HoldIntent::groovy);
        } else {
            playback = overlay({{{HoldRole::idle}},
                                CompanionOverlayMood::happy,
                                {{HoldRole::happy}},
                                {{HoldRole::excitedArms}, {HoldRole::wave}},
                                {{HoldRole::dance}, {HoldRole::play}, {HoldRole::happy, HoldRole::blink}},
                                {{HoldRole::dance},
                                 {HoldRole::play, HoldRole::happy},
                                 {HoldRole::attentionUser, HoldRole::smile}}},
                               QStringLiteral("music"));
            caption = QStringLiteral(" leaned into the soundtrack");
            pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        }
        break;
    case C::video:
        playback = overlay({{{HoldRole::idle}},
                            CompanionOverlayMood::normal,
                            {},
                            {},
                            {{HoldRole::watchLoop},
                             {HoldRole::lookUp, HoldRole::blink},
                             {HoldRole::attentionUser, HoldRole::smile}},
                            {{HoldRole::watchLoop},
                             {HoldRole::lookUp, HoldRole::blink},
                             {HoldRole::comfortable},
                             {HoldRole::idle}}},
                           QStringLiteral("watch"));
        caption = QStringLiteral(" watched the moment with you");
        pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        break;
    case C::interactive:
        playback =
            overlay({{{HoldRole::idle}},
                     CompanionOverlayMood::happy,
                     {},
                     {{HoldRole::excitedArms}, {HoldRole::wave}},
                     {{HoldRole::play}, {HoldRole::dance}, {HoldRole::attentionUser, HoldRole::curious}},
                     {{HoldRole::play}, {HoldRole::dance}, {HoldRole::curious}, {HoldRole::happy}}},
                    QStringLiteral("play"));
        caption = QStringLiteral(" bounced with the action");
        pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        break;
    case C::document:
    case C::coding: {
        bool longContext = false;
        if (!m_parts.collaborators.context.contextReferencePoints().empty())
            longContext =
                double(m_parts.collaborators.context.contextReferencePoints().back().startedAt.msecsTo(now)) /
                    1000.0 >
                kHoldLongContextSeconds;
        if (longContext && random.chance(0.3)) {
            playback = reaction(HoldIntent::bored);
            caption = QStringLiteral(" drifted into a lull");
            pool = PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(HoldIntent::bored);
        } else if (m_parts.routines.energyDeficit() * 0.064 < 1 && random.chance(0.3)) {
            playback = reaction(HoldIntent::cozy);
            caption = QStringLiteral(" settled into a cozy spot");
            pool = PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(HoldIntent::cozy);
        } else {
            playback = rolePlayback({{HoldRole::watchLoop},
                                     {HoldRole::lookDown, HoldRole::headTilt},
                                     {HoldRole::comfortable},
                                     {HoldRole::idle}},
                                    QStringLiteral("watch"));
            caption = QStringLiteral(" settled into concentrated company");
            pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        }
        break;
    }
    case C::messaging:
        playback = overlay({{{HoldRole::idle}},
                            CompanionOverlayMood::happy,
                            {},
                            {{HoldRole::wave}, {HoldRole::attentionUser, HoldRole::smile}},
                            {{HoldRole::wave, HoldRole::smile}, {HoldRole::blink, HoldRole::happy}},
                            {{HoldRole::wave, HoldRole::smile},
                             {HoldRole::attentionUser, HoldRole::blink},
                             {HoldRole::happy}}},
                           QStringLiteral("messaging"));
        caption = QStringLiteral(" hovered nearby for the replies");
        pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        break;
    case C::browser:
        playback = rolePlayback({{HoldRole::curious},
                                 {HoldRole::lookLeft, HoldRole::headTilt},
                                 {HoldRole::lookRight, HoldRole::blink},
                                 {HoldRole::idle}},
                                QStringLiteral("browser"));
        caption = QStringLiteral(" got curious about the tab");
        pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        break;
    case C::meeting:
    case C::focus:
        if (category == C::meeting && random.chance(0.25)) {
            playback = reaction(HoldIntent::shy);
            caption = QStringLiteral(" went a little quiet");
            pool = PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(HoldIntent::shy);
        } else {
            playback = rolePlayback({{HoldRole::watchLoop},
                                     {HoldRole::comfortable},
                                     {HoldRole::blink, HoldRole::smile},
                                     {HoldRole::idle}},
                                    QStringLiteral("focus"));
            caption = QStringLiteral(" settled into quiet presence");
            pool = PlumoraAmbientCommentaryLibrary::expressiveHoldCandidates(category);
        }
        break;
    case C::unknown: {
        // Late at night by the user's own clock.
        const int hour = now.toLocalTime().time().hour();
        if ((hour >= 22 || hour < 5) && random.chance(0.35)) {
            playback = reaction(HoldIntent::tired);
            caption = QStringLiteral(" got a little drowsy");
            pool = PlumoraAmbientCommentaryLibrary::ambientReactionCandidates(HoldIntent::tired);
            break;
        }
        return std::nullopt;
    }
    }

    DesktopSemanticMoment moment;
    moment.playback = std::move(playback);
    moment.status = m_parts.routines.routineCompanionName() + caption;
    moment.message = pick(pool);
    const BehaviorSecondsRange range =
        CompanionAutonomyBehaviorPolicy::expressiveHoldRange(m_parts.routines.talkativenessLevel(), category);
    moment.holdSeconds = random.uniform(range.lower, range.upper);
    return moment;
}

QCoro::Task<> DesktopExpressiveHolds::performDesktopExpressiveHold(TaskContext context,
                                                                   CompanionContextCategory category)
{
    if (!m_parts.routines.activityRoutinesReady())
        co_return;
    const HoldMenuTolerance tolerance(m_parts.gates);
    DesktopLocomotionController& locomotion = *m_parts.routines.routineParts().locomotion;
    DesktopStageModel& stage = m_parts.stage;

    std::optional<DesktopSemanticMoment> moment = expressiveHoldMoment(category);
    // A contextual moment's line may name the front window; it is shown, never spoken then.
    bool lineNamesWindow = false;
    if (!moment) {
        moment = m_parts.routines.routineParts().presenceMoments->contextualDesktopMoment(category);
        const auto& snapshot = m_parts.scene.state().lastContext;
        lineNamesWindow =
            moment && snapshot &&
            m_parts.collaborators.context.contextCue(*snapshot) != snapshot->frontmostApplicationName;
    }
    if (!moment)
        moment = m_parts.routines.routineParts().ambientMoments->ambientReactionMoment();
    if (!moment) {
        const double idleSeconds = m_parts.inputIdle ? m_parts.inputIdle->secondsSinceLastInput() : 0;
        if (idleSeconds < CompanionBehaviorTuning::standard().presenceActiveThreshold) {
            locomotion.restoreDesktopIdlePose(true, false);
        } else {
            const DesktopTravelPlan plan = m_parts.travel.nextDesktopTravelPlan(
                std::nullopt, kHoldFallbackWalkDistance, kHoldFallbackWalkVariance);
            co_await locomotion.performDesktopWalkCycle(context, plan, false);
        }
        co_return;
    }

    const std::uint64_t sequence = m_parts.routines.claimDesktopFigureForRoutine(false);
    const std::optional<QString> line =
        m_parts.routines.resolveRoutineLine(moment->message, CompanionAmbientCommentaryKind::expressiveHold);
    m_parts.scene.updateState(
        [&moment](CompanionRuntimeState& state) { state.lastEmote = moment->playback.emote; });
    m_parts.routines.routineParts().playback->applyCompanionPlayback(moment->playback, true);
    stage.setDesktopPresenceMessage(line);
    m_parts.routines.setRoutineStatus(moment->status);
    // A one-shot clip counts as a reaction until it has played.
    const std::optional<double> clipWait = locomotion.metrics().oneShotDesktopMomentFallbackDelay(*moment);
    if (clipWait)
        stage.setDesktopResponseAnimationExpiresAt(m_parts.clock.now().addMSecs(qint64(*clipWait * 1000)));
    m_parts.routines.speakRoutineLineIfAllowed(line, lineNamesWindow ? std::nullopt : line,
                                               CompanionAmbientCommentaryKind::expressiveHold);

    if (clipWait && moment->holdSeconds > *clipWait) {
        co_await context.sleepTolerant(seconds(*clipWait));
        if (!m_parts.routines.canContinueRoutine(context, sequence))
            co_return;
        // The clip is over; the idle plays while the bubble stays.
        locomotion.restoreDesktopIdlePose(false, false);
        co_await context.sleepTolerant(seconds(moment->holdSeconds - *clipWait));
    } else {
        co_await context.sleepTolerant(seconds(moment->holdSeconds));
    }
    if (m_parts.routines.canContinueRoutine(context, sequence))
        locomotion.restoreDesktopIdlePose(true, false);
    m_parts.routines.recordRoutineOutcome(BehaviorArchetype::expressiveHold,
                                          QStringLiteral("ambient:expressive"));
}

} // namespace plumora
