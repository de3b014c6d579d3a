#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

class DesktopAutonomy;

// Autonomy as the perch holds it from its construction on. Autonomy is built from the perch:
// the locomotion's composition makes the relay first and hands it in, and autonomy's
// composition joins autonomy for its lifetime (Joined). Until it joins, and after it leaves,
// there is no conversation, no creator motion and no outcome recorded, and both excursion
// styles hold the stage's quiet perch playback, an idle of the pack when there is none. Main
// thread.
class DesktopSnapPerchAutonomyRelay final : public SnapPerchAutonomy, public JoinedRelay<SnapPerchAutonomy>
{
public:
    struct Parts
    {
        // The stage's autonomy answers, for the quiet pose.
        const DesktopAutonomy& answers;
    };
    explicit DesktopSnapPerchAutonomyRelay(const Parts& parts) : m_parts(parts) {}

    bool conversationActive() const override;
    CompanionAnimationPlayback contextExcursionPlayback(DesktopContextExcursionStyle style) const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> sequenceID) override;
    void recordWindowPerchOutcome(const QDateTime& now) override;

private:
    Parts m_parts;
};

} // namespace plumora
