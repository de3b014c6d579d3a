#include "PlumoraApp/Desktop/Locomotion/DesktopStagePresenceKeeper.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"

namespace plumora {

namespace {

QString stagePresenceText(const DesktopStagePresence& presence)
{
    switch (presence.kind()) {
    case DesktopStagePresence::Kind::entering:
        return QStringLiteral("entering");
    case DesktopStagePresence::Kind::onstage:
        return QStringLiteral("onstage");
    case DesktopStagePresence::Kind::offstage:
        break;
    }
    return QStringLiteral("offstage_") + rawValue(*presence.offstageReason());
}

} // namespace

double DesktopStagePresenceKeeper::progressNow() const
{
    return m_parts.stage.currentDesktopProgress(m_parts.stage.clock().now());
}

void DesktopStagePresenceKeeper::setDesktopStagePresence(const DesktopStagePresence& presence)
{
    if (presence == m_presence)
        return;
    m_presence = presence;
    if (!m_parts.journal)
        return;
    const DiagnosticsMetadata metadata = {
        {QStringLiteral("presence"), stagePresenceText(presence)},
        {QStringLiteral("progress"), QString::asprintf("%.2f", progressNow())}};
    // The journal hands the event to error reporting, which keeps an info event as a breadcrumb.
    m_parts.journal->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("lifecycle"),
                            QStringLiteral("desktop_stage_presence_changed"), metadata);
}

DesktopStagePresencePolicy::Context DesktopStagePresenceKeeper::stagePresenceContext() const
{
    const DesktopPresentationConditions& conditions = m_parts.conditions;
    return {.isDesktopPlacement = m_parts.scene.activePlacement() == CompanionPlacement::desktop,
            .hasSelectedPack = m_parts.scene.selectedPack() != nullptr,
            .hasCompanionScene = m_parts.scene.companionScene() != nullptr,
            .hasPlacementTransition = m_parts.placement.placementTransition().has_value(),
            .hasCompanionSwapTask = m_parts.facts.companionSwapRunning(),
            .hasCrossDisplayTransit = m_parts.settling.desktopCrossDisplayTransit().has_value(),
            .isOverlaySuppressed = conditions.browserAwarenessSuppressesOverlay(),
            .onboardingOwnsStage = conditions.onboardingOwnsStage()};
}

DesktopStagePresence DesktopStagePresenceKeeper::currentDesktopStagePresence() const
{
    if (const auto reason = DesktopStagePresencePolicy::offstageReason(stagePresenceContext()))
        return DesktopStagePresence::offstage(*reason);
    const double progress = progressNow();
    if (progress >= 0 && progress <= 1)
        return DesktopStagePresence::onstage();
    return m_presence;
}

QCoro::Task<DesktopStagePresenceEnforcement>
DesktopStagePresenceKeeper::enforceDesktopStagePresence(TaskContext context)
{
    if (const auto reason = DesktopStagePresencePolicy::offstageReason(stagePresenceContext())) {
        setDesktopStagePresence(DesktopStagePresence::offstage(*reason));
        const bool notReady =
            *reason == DesktopOffstageReason::noCompanion || *reason == DesktopOffstageReason::sceneLoading;
        co_return notReady ? DesktopStagePresenceEnforcement::notReady
                           : DesktopStagePresenceEnforcement::proceed;
    }
    const double progress = progressNow();
    if (progress >= 0 && progress <= 1) {
        setDesktopStagePresence(DesktopStagePresence::onstage());
        co_return DesktopStagePresenceEnforcement::proceed;
    }
    co_await performDesktopStageEntry(context);
    co_return DesktopStagePresenceEnforcement::enteredStage;
}

QCoro::Task<> DesktopStagePresenceKeeper::performDesktopStageEntry(TaskContext context)
{
    const double progress = progressNow();
    setDesktopStagePresence(DesktopStagePresence::entering());
    const double draw = m_parts.random.uniform(0.18, 0.42);
    const double target = progress >= 0.5 ? draw + 0.4 : draw;
    const DesktopTravelPlan plan =
        m_parts.planner.desktopTravelPlan(target, DesktopTravelPace::run, std::pair{0.82, 1.22});
    co_await m_parts.walks.performDesktopWalkCycle(context, plan, false);
    const double after = progressNow();
    if (after >= 0 && after <= 1)
        setDesktopStagePresence(DesktopStagePresence::onstage());
}

} // namespace plumora
