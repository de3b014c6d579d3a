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

DesktopTravelChooser::DesktopTravelChooser(Parts parts)
    : m_stage(parts.stage), m_scene(parts.scene), m_planner(parts.planner), m_random(parts.random),
      m_facts(parts.facts)
{
}

double DesktopTravelChooser::uniformClosed(double low, double high)
{
    return low + (high - low) * DesktopTravelChoice::closedUnit(m_random.nextUnit());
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
    const auto turnedAt = m_facts.desktopLastDirectionChangeAt();
    facts.recentlyTurned = turnedAt && turnedAt->msecsTo(now) < qint64(recentTurnSeconds * 1000);
    const auto commitUntil = m_facts.desktopDirectionCommitUntil();
    facts.committed = commitUntil && now < *commitUntil;
    const std::optional<DesktopTravelFacts::StageMetrics> metrics = m_facts.currentDesktopStageMetrics();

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

} // namespace plumora
