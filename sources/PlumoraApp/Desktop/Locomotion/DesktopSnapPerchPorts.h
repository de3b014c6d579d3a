#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// What perching asks of its neighbours.

// The figure's motion rules (the walk part, built before the perch and the arc flight, which
// take it at construction).
class SnapPerchMotion
{
public:
    virtual ~SnapPerchMotion();
    // Whether a timed routine of motion `sequenceID` may take its next step.
    virtual bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                     bool allowDuringConversation) const = 0;
    // Clears the walking, airborne and turning flags; the lift stays while a perch is recorded.
    virtual void resetDesktopMotionState() = 0;
    // How long a sit entry plays before its loop takes over, and how long a sit exit lasts.
    virtual double sitEntryLoopHandoffDelay(const std::optional<QString>& clip) const = 0;
    virtual double sitExitDuration(const std::optional<QString>& clip) const = 0;
};

// What perching reads of autonomy and the behaviour model, which are built after the perch and
// from it, so the perch holds a relay autonomy joins (DesktopSnapPerchAutonomyRelay.h).
class SnapPerchAutonomy
{
public:
    virtual ~SnapPerchAutonomy();
    virtual bool conversationActive() const = 0;
    virtual CompanionAnimationPlayback contextExcursionPlayback(DesktopContextExcursionStyle style) const = 0;
    // The creator studio's running motion, which a creator-owned perch marks during its flight.
    virtual std::optional<std::uint64_t> creatorActivitySequenceID() const = 0;
    virtual void setCreatorActivitySequenceID(std::optional<std::uint64_t> sequenceID) = 0;
    // An autonomous window perch started now (the drive state's outcome).
    virtual void recordWindowPerchOutcome(const QDateTime& now) = 0;
};

} // namespace plumora
