#pragma once

namespace plumora {

// The stops of the figure the reactions, placements and rests ask for while the figure may be
// moving (the settling part).
class DesktopSettling
{
public:
    virtual ~DesktopSettling() = default;
    // Freezes the figure where its running motion has it now and drops that motion.
    virtual void holdDesktopPosition() = 0;
    // Back to an idle playback of the pack, a full-body one when asked and available.
    virtual void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) = 0;
    // Puts the lift back on the surface under the figure after its flight was cut short.
    virtual void settleLiftAfterFlight() = 0;
    // Ends a walk between displays that was in progress.
    virtual void clearDesktopCrossDisplayTransit() = 0;
};

} // namespace plumora
