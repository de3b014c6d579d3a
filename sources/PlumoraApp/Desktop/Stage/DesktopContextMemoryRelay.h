#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The context memory as the stage's and the responses' parts hold it from their construction
// on. The memory is autonomy's context monitor, built from the stage's and the placement's parts:
// the stage's composition makes the relay first and hands it to its readers, and autonomy's
// composition joins the monitor for the monitor's lifetime (Joined). Until the monitor joins, and
// after it leaves, nothing is remembered. Main thread.
class DesktopContextMemoryRelay final : public DesktopContextMemory,
                                        public JoinedRelay<const DesktopContextMemory>
{
public:
    std::optional<ContextReferencePoint> lastContextReferencePoint() const override;
    std::optional<ContextShift> latestContextShift() const override;
    std::optional<QString> contextCue(const ContextSnapshot& snapshot) const override;
    CompanionContextCategory contextCategory(const ContextSnapshot& snapshot) const override;
};

} // namespace plumora
