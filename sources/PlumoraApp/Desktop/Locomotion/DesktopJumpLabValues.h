#pragma once

namespace plumora {

// The tuning of a jump as the Dock hop takes it: the jump lab edits it and the developer test
// jump passes it. A hop without it reads the jump variant's "dockHop" section instead. The
// defaults are the lab's starting values, also used for a pack without any jump variant.
struct DesktopJumpLabValues
{
    // Seconds of mix from the take-off clip into the airborne clip.
    double crossfadeUp = 0.45;
    // Seconds of mix from the airborne clip into the landing clip.
    double crossfadeDown = 0.45;
    // Time scale of the jump clips; their durations are divided by it (0 or less counts as 1).
    double speed = 1.0;
    // Least seconds the take-off, airborne and landing phases last.
    double takeoffHold = 0;
    double airborneHold = 0;
    double landingHold = 0;
    // Extra points of height at mid-flight when rising (below 0 counts as 0).
    double apexBoost = 40;
    // Seconds the lift takes going down, kept within 0.2...0.9.
    double descentDuration = 0.42;

    bool operator==(const DesktopJumpLabValues&) const = default;
};

} // namespace plumora
