#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Stage/DesktopTravelChoice.h"

#include <algorithm>

namespace plumora {

DesktopTravelChooser::DesktopTravelChooser(DesktopStageModel& stage, const CompanionSceneModel& scene,
                                           const DesktopTravelPlanner& planner, RandomSource& random)
    : m_stage(stage), m_scene(scene), m_planner(planner), m_random(random)
{
}

double DesktopTravelChooser::uniformClosed(double low, double high)
{
    // nextUnit() gives k / 2^53; stretching by 2^53 / (2^53 - 1) makes the top draw exactly 1.
    constexpr double steps = 9007199254740992.0;
    const double unit = std::min(1.0, m_random.nextUnit() * (steps / (steps - 1)));
    return low + (high - low) * unit;
}

DesktopTravelPlan DesktopTravelChooser::nextDesktopTravelPlan(std::optional<DesktopTravelPace> paceOverride,
                                                              double minimumDistance,
                                                              std::pair<double, double> durationVariance)
{
    using namespace DesktopTravelChoice;
    const QDateTime now = m_stage.clock().now();
    TargetFacts facts;
    facts.progress = m_stage.currentDesktopProgress(now);
    facts.minimumDistance = minimumDistance;
    facts.facing = m_stage.desktopCompanionFacing();
    std::optional<DesktopTravelFacts::StageMetrics> metrics;
    if (m_facts) {
        const auto turnedAt = m_facts->desktopLastDirectionChangeAt();
        facts.recentlyTurned = turnedAt && turnedAt->msecsTo(now) < qint64(recentTurnSeconds * 1000);
        const auto commitUntil = m_facts->desktopDirectionCommitUntil();
        facts.committed = commitUntil && now < *commitUntil;
        metrics = m_facts->currentDesktopStageMetrics();
    }

    std::optional<QRectF> frontWindow;
    if (const auto& context = m_scene.state().lastContext; context && context->frontmostWindowFrame)
        frontWindow = context->frontmostWindowFrame->toRectF();
    const auto bands = metrics ? avoidedBands(frontWindow, metrics->visibleFrame.left(), metrics->stageSize,
                                              metrics->avatarSize)
                               : avoidedBands(std::nullopt, 0, {}, {});
    const double target =
        nextTarget(facts, bands, [this](double low, double high) { return uniformClosed(low, high); });
    return m_planner.desktopTravelPlan(target, paceOverride, durationVariance);
}

DesktopTravelPace DesktopTravelChooser::preferredTravelPace(double distance,
                                                            CompanionContextCategory category)
{
    using namespace DesktopTravelChoice;
    bool recentShift = false;
    if (m_memory) {
        if (const auto shift = m_memory->latestContextShift())
            recentShift =
                shift->switchedAt.msecsTo(m_stage.clock().now()) < qint64(recentContextShiftSeconds * 1000);
    }
    return paceForDraw(paceChances(distance, category, recentShift), uniformClosed(0, 1));
}

} // namespace plumora
