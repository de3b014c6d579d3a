#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"

#include "PlumoraAppSupport/Clock.h"

#include <QPointer>

namespace plumora {

namespace {
constexpr double kWindDownPollSeconds = 0.3;
constexpr double kWindDownDeadlineSeconds = 24.0;
} // namespace

FriendChoreographyFigure::~FriendChoreographyFigure() = default;

FriendChoreographyWindDown::FriendChoreographyWindDown(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_resumeTask(parts.clock, this, QStringLiteral("friendChoreographyWindDown"))
{
}

FriendChoreographyWindDown::~FriendChoreographyWindDown() = default;

std::optional<QString> FriendChoreographyWindDown::friendChoreographyActivityWindDownReason() const
{
    const FriendChoreographyFigure& figure = m_parts.figure;
    if (!figure.livesOnDesktop())
        return std::nullopt;
    // An activity without an exit phase can simply be left.
    if (figure.inPhasedActivityWithExit() || figure.seatedWithStandUp() ||
        figure.baseIsPhasedActivityWindDown())
        return QStringLiteral("activity-wind-down");
    return std::nullopt;
}

void FriendChoreographyWindDown::beginFriendChoreographyActivityWindDownIfNeeded()
{
    if (!friendChoreographyActivityWindDownReason())
        return;
    m_parts.figure.windDownDesktopPhasedActivity();
    if (m_resumeTask.isRunning())
        return;
    const Duration deadline = m_parts.clock.monotonicNow() + seconds(kWindDownDeadlineSeconds);
    m_resumeTask.start([this, deadline](TaskContext context) { return waitForWindDown(context, deadline); });
}

QCoro::Task<> FriendChoreographyWindDown::waitForWindDown(TaskContext context, Duration deadline)
{
    QPointer<FriendChoreographyWindDown> alive(this);
    while (!context.isCancelled()) {
        if (!alive)
            co_return;
        if (!friendChoreographyActivityWindDownReason())
            break;
        // A figure that cannot wind down (perched, dragged) is given up on silently.
        if (m_parts.clock.monotonicNow() >= deadline)
            co_return;
        co_await context.sleepTolerant(seconds(kWindDownPollSeconds));
    }
    if (!alive || context.isCancelled())
        co_return;
    // The figure is free: the flows that waited for it try again.
    Q_EMIT windDownEnded();
}

void FriendChoreographyWindDown::reset()
{
    m_resumeTask.cancel();
}

} // namespace plumora
