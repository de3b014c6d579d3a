#include "PlumoraApp/Creator/CreatorTrigger.h"

#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraAppSupport/Task.h"

#include <QPointer>

namespace plumora {

CreatorTrigger::CreatorTrigger(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

CreatorTrigger::~CreatorTrigger()
{
    m_parts.figure.run().creatorDelayedTriggerTask().cancel();
}

void CreatorTrigger::creatorPerform(std::function<void()> action)
{
    const CreatorFigure& figure = m_parts.figure;
    if (!figure.choices.creatorStudioEnabled() || !action)
        return;
    creatorCancelPendingDelayedTrigger();
    DesktopCreatorRun& run = figure.run();
    const double delay = run.creatorTriggerDelaySeconds();
    if (!(delay > 0)) {
        action();
        return;
    }
    const std::optional<QString> packID = figure.choices.selectedPackID();
    run.setCreatorTriggerCountdownIsActive(true);
    QPointer<CreatorTrigger> self(this);
    run.setCreatorDelayedTriggerTask(
        startTask(figure.clock, this, QStringLiteral("creator-delayed-trigger"),
                  [self, delay, packID, action = std::move(action)](TaskContext context) -> QCoro::Task<> {
                      co_await context.sleepTolerant(seconds(delay));
                      if (!self || context.isCancelled())
                          co_return;
                      DesktopCreatorRun& run = self->m_parts.figure.run();
                      run.setCreatorTriggerCountdownIsActive(false);
                      run.setCreatorDelayedTriggerTask({});
                      if (self->m_parts.figure.choices.selectedPackID() != packID)
                          co_return;
                      action();
                  }));
}

void CreatorTrigger::creatorCancelPendingDelayedTrigger()
{
    DesktopCreatorRun& run = m_parts.figure.run();
    run.creatorDelayedTriggerTask().cancel();
    run.setCreatorDelayedTriggerTask({});
    run.setCreatorTriggerCountdownIsActive(false);
}

void CreatorTrigger::creatorStopQueue()
{
    const CreatorFigure& figure = m_parts.figure;
    figure.run().dropCreatorQueue();
    figure.setCreatorSequenceID(std::nullopt);
    const auto activity = m_parts.activityQueries.currentDesktopPhasedActivityDescriptor();
    if ((activity && activity->phase3) || m_parts.activityQueries.currentDesktopSitStandUpAnimationName()) {
        figure.autonomy.reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
        return;
    }
    figure.claimSequence();
    figure.locomotion.restoreDesktopIdlePose(true, false);
}

} // namespace plumora
