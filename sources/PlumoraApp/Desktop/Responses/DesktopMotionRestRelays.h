#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The walk part and the placement as the responses hold them from their construction on. Both
// are built after the responses and from them: the responses' composition makes the relays
// first and hands them in, and the locomotion's and the placement's compositions join theirs for
// their lifetime (Joined). Until one joins, and after it leaves, the travel chooser knows of no
// turn, no committed direction and no stage metrics, and no rest is ever interrupted. Main
// thread.
class DesktopTravelFactsRelay final : public DesktopTravelFacts, public JoinedRelay<DesktopTravelFacts>
{
public:
    std::optional<QDateTime> desktopLastDirectionChangeAt() const override;
    std::optional<QDateTime> desktopDirectionCommitUntil() const override;
    std::optional<StageMetrics> currentDesktopStageMetrics() const override;
};

class CompanionRestInterruptionRelay final : public CompanionRestInterruption,
                                             public JoinedRelay<CompanionRestInterruption>
{
public:
    bool interruptReminderSleepIfNeeded(bool wakeIfReady) override;
};

} // namespace plumora
