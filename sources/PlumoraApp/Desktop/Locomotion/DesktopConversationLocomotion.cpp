#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"
#include "PlumoraCore/Behavior/BehaviorArcEngine.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"

namespace plumora {

namespace {

enum class ConversationMove { idleVariation, walk, trot };

struct ConversationMoveChoice
{
    ConversationMove move;
    double weight;
};

class ConversationToleranceRaise
{
public:
    explicit ConversationToleranceRaise(DesktopLocomotionRequestAutonomy& autonomy) : m_autonomy(autonomy)
    {
        m_autonomy.adjustInPlaceActivityConversationToleranceDepth(+1);
    }
    ~ConversationToleranceRaise() { m_autonomy.adjustInPlaceActivityConversationToleranceDepth(-1); }
    ConversationToleranceRaise(const ConversationToleranceRaise&) = delete;
    ConversationToleranceRaise& operator=(const ConversationToleranceRaise&) = delete;

private:
    DesktopLocomotionRequestAutonomy& m_autonomy;
};

QString conversationHobbyCooldownKey(const QString& familyID)
{
    return QStringLiteral("reviewed:") + familyID;
}

} // namespace

DesktopConversationLocomotion::DesktopConversationLocomotion(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

bool DesktopConversationLocomotion::responseAnimationPlaying() const
{
    const std::optional<QDateTime>& expiresAt = m_parts.stage.desktopResponseAnimationExpiresAt();
    return expiresAt && *expiresAt > m_parts.clock.now();
}

bool DesktopConversationLocomotion::activityOwnsTheFigure() const
{
    const std::optional<ReviewedBriskoDesktopActivityDescriptor> activity =
        m_parts.activities.currentDesktopPhasedActivityDescriptor();
    return (activity && activity->phase3) || m_parts.activities.currentDesktopSitStandUpAnimationName() ||
           m_parts.activities.currentDesktopBaseIsPhasedActivityWindDown();
}

QCoro::Task<> DesktopConversationLocomotion::performNextDesktopConversationLocomotion(TaskContext context)
{
    if (responseAnimationPlaying() || activityOwnsTheFigure())
        co_return;
    DesktopLocomotionController& locomotion = m_parts.locomotion;
    if (locomotion.crossDisplayWalk().shouldAttemptCrossDisplayWalk()) {
        co_await locomotion.crossDisplayWalk().performCrossDisplayWalk(context);
        co_return;
    }
    if (m_parts.random.nextUnit() < hobbyChance) {
        // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
        QCoro::Task<bool> starting = startConversationInPlaceHobbyIfEligible(context);
        if (co_await std::move(starting))
            co_return;
    }

    std::vector<ConversationMoveChoice> choices{{ConversationMove::idleVariation, idleVariationWeight},
                                                {ConversationMove::walk, walkWeight}};
    if (!m_parts.resolution.movementVariants(DesktopTravelPace::trot, nullptr).empty())
        choices.push_back({ConversationMove::trot, trotWeight});
    const std::optional<std::size_t> picked = weightedChoiceIndex(
        choices, [](const ConversationMoveChoice& choice) { return choice.weight; }, m_parts.random);
    const ConversationMove move = picked ? choices[*picked].move : ConversationMove::walk;

    switch (move) {
    case ConversationMove::walk: {
        const DesktopTravelPlan plan =
            m_parts.travelChooser.nextDesktopTravelPlan(std::nullopt, 0.22, {0.82, 1.22});
        co_await locomotion.performDesktopWalkCycle(context, plan, false);
        break;
    }
    case ConversationMove::trot: {
        const DesktopTravelPlan plan =
            m_parts.travelChooser.nextDesktopTravelPlan(DesktopTravelPace::trot, 0.3, {0.72, 0.98});
        co_await locomotion.performDesktopWalkCycle(context, plan, false);
        m_parts.autonomy.markDesktopIdleActivityCooldown(QStringLiteral("ambient:trot"), m_parts.clock.now());
        break;
    }
    case ConversationMove::idleVariation: {
        locomotion.restoreDesktopIdlePose(true, false);
        m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
        const double holdSeconds = m_parts.random.uniform(6, 12);
        m_parts.stage.setDesktopInteractionHoldUntil(
            m_parts.clock.now().addMSecs(qint64(holdSeconds * 1000)));
        break;
    }
    }
}

bool DesktopConversationLocomotion::hobbyIsEligible(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                                    bool central) const
{
    const bool phased = descriptor.phase1 || descriptor.phase3 || !descriptor.phase2Loops.empty();
    if (!phased)
        return false;
    for (const QString& name : descriptor.allAnimationNames()) {
        if (!m_parts.resolution.currentPackContainsAnimation(name))
            return false;
    }
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (central && pack) {
        const auto& sideOnly = ReviewedBriskoDesktopActivities::sideOnlyDesktopActivityFamilies();
        const auto families = sideOnly.find(pack->id());
        if (families != sideOnly.end() && families->second.contains(descriptor.familyID))
            return false;
    }
    return !m_parts.activities.desktopActivityWindsDownForConversationReply(descriptor);
}

std::vector<BehaviorCandidate> DesktopConversationLocomotion::conversationHobbyCandidates() const
{
    const CompanionContextCategory category = m_parts.autonomy.currentContextCategory();
    const double progress = m_parts.locomotion.currentDesktopProgress(m_parts.clock.now());
    const bool central = centralMargin <= progress && progress <= 1 - centralMargin;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const QString companionName = m_parts.chat.companionName();
    const auto descriptors = ReviewedBriskoDesktopActivities::reviewedBriskoDesktopActivityDescriptors(
        pack ? std::optional<QString>(pack->id()) : std::nullopt, category, companionName);

    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    std::vector<BehaviorCandidate> candidates;
    for (const ReviewedBriskoDesktopActivityDescriptor& descriptor : descriptors) {
        if (!hobbyIsEligible(descriptor, central))
            continue;
        candidates.push_back(
            BehaviorCandidate{tuning.archetype(descriptor.familyID, descriptor.emote), BehaviorPlace::inPlace,
                              BehaviorCandidate::Dispatch::reviewedFamily(descriptor.familyID, true)});
    }
    return candidates;
}

QCoro::Task<bool> DesktopConversationLocomotion::startConversationInPlaceHobbyIfEligible(TaskContext context)
{
    // Nothing could perform a chosen hobby.
    if (!m_parts.performer.performsActivities())
        co_return false;
    const std::vector<BehaviorCandidate> candidates = conversationHobbyCandidates();
    if (candidates.empty())
        co_return false;

    const CompanionBehaviorTuning& tuning = CompanionBehaviorTuning::standard();
    const QDateTime now = m_parts.clock.now();
    const UserPresence presence =
        tuning.presence(m_parts.inputIdle ? m_parts.inputIdle->secondsSinceLastInput() : 0);
    std::optional<CompanionDriveState> drive = m_parts.autonomy.advanceDrive(now, presence);
    if (!drive)
        drive = CompanionDriveState::initial(now, tuning);

    const BehaviorArcEngine::CooldownPredicate coolingDown = [this, now](const BehaviorCandidate& candidate) {
        return m_parts.autonomy.isDesktopIdleActivityCoolingDown(
            conversationHobbyCooldownKey(candidate.dispatch.familyID), now);
    };
    std::vector<BehaviorArcEngine::Scored> scored =
        BehaviorArcEngine::rank(candidates, drive->needs(), presence, TimeOfDayPhases::resolve(now),
                                drive->line(), drive->lastArchetype(), coolingDown, tuning);
    const std::optional<BehaviorCandidate> choice =
        BehaviorArcEngine::select(std::move(scored), tuning.topN, m_parts.random);
    if (!choice)
        co_return false;

    const CompanionContextCategory category = m_parts.autonomy.currentContextCategory();
    // The activity may go on during the conversation only while it runs, also when it is cut
    // short.
    const ConversationToleranceRaise tolerance(m_parts.autonomy);
    co_await m_parts.performer.performReviewedDesktopActivityIfEligible(context, choice->dispatch.familyID,
                                                                        category);
    co_return true;
}

} // namespace plumora
