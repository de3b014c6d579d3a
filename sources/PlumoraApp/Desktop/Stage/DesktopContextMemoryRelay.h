#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopContextMemory.h"

namespace plumora {

// The context memory as the stage's and the responses' parts hold it from their construction
// on. The memory is autonomy's context monitor, built from the stage's and the placement's parts:
// the stage's composition makes the relay first and hands it to its readers, and autonomy's
// composition joins the monitor for the monitor's lifetime (Joined). Until the monitor joins, and
// after it leaves, nothing is remembered. Main thread.
class DesktopContextMemoryRelay final : public DesktopContextMemory
{
public:
    DesktopContextMemoryRelay() = default;
    DesktopContextMemoryRelay(const DesktopContextMemoryRelay&) = delete;
    DesktopContextMemoryRelay& operator=(const DesktopContextMemoryRelay&) = delete;

    // `memory` answers while this lives; the one that answered before answers again after.
    class Joined
    {
    public:
        Joined(DesktopContextMemoryRelay& relay, const DesktopContextMemory& memory);
        ~Joined();
        Joined(const Joined&) = delete;
        Joined& operator=(const Joined&) = delete;

    private:
        DesktopContextMemoryRelay& m_relay;
        const DesktopContextMemory* const m_previous;
    };

    // The memory that answers now; null while none joined.
    const DesktopContextMemory* joined() const { return m_memory; }

    std::optional<ContextReferencePoint> lastContextReferencePoint() const override;
    std::optional<ContextShift> latestContextShift() const override;
    std::optional<QString> contextCue(const ContextSnapshot& snapshot) const override;
    CompanionContextCategory contextCategory(const ContextSnapshot& snapshot) const override;

private:
    const DesktopContextMemory* m_memory = nullptr;
};

} // namespace plumora
