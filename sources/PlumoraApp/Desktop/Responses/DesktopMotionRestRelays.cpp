#include "PlumoraApp/Desktop/Responses/DesktopMotionRestRelays.h"

namespace plumora {

std::optional<QDateTime> DesktopTravelFactsRelay::desktopLastDirectionChangeAt() const
{
    return target() ? target()->desktopLastDirectionChangeAt() : std::nullopt;
}

std::optional<QDateTime> DesktopTravelFactsRelay::desktopDirectionCommitUntil() const
{
    return target() ? target()->desktopDirectionCommitUntil() : std::nullopt;
}

std::optional<DesktopTravelFacts::StageMetrics> DesktopTravelFactsRelay::currentDesktopStageMetrics() const
{
    return target() ? target()->currentDesktopStageMetrics() : std::nullopt;
}

bool CompanionRestInterruptionRelay::interruptReminderSleepIfNeeded(bool wakeIfReady)
{
    return target() && target()->interruptReminderSleepIfNeeded(wakeIfReady);
}

} // namespace plumora
