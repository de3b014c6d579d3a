#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// The owners of a companion switch's later steps, which the switch hooks call through these.
// Each may stay unset; its steps are skipped then.

// Realtime voice and the voice agent (the voice part). Unset: no session runs.
class CompanionVoiceSwitchSteps
{
public:
    virtual ~CompanionVoiceSwitchSteps();
    virtual bool realtimeVoiceSessionActive() const = 0;
    virtual QCoro::Task<> endRealtimeVoiceSession() = 0;
    // Prepares the voice agent's descriptor for the companion ("default" without one).
    virtual void prewarmVoiceAgent(const QString& companionID) = 0;
};

// The figure's walk on the desktop (the locomotion part).
class CompanionDesktopMovementPause
{
public:
    virtual ~CompanionDesktopMovementPause();
    virtual void pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                      bool refreshIdleVariant) = 0;
};

// The companion's greeting at the notch (the notch presence part).
class CompanionNotchGreeting
{
public:
    virtual ~CompanionNotchGreeting();
    // The new companion greets once at the notch, unless the nook's own surface shows there.
    virtual void armNotchGreetingAfterCompanionSwitch() = 0;
};

// The nook's rooms (the nook scenes part).
class CompanionNookRooms
{
public:
    virtual ~CompanionNookRooms();
    // The first furniture item of the active companion's nook; none when it has none.
    virtual std::optional<QString> firstNookFurnitureItemID() const = 0;
};

// The equipped accessories (the accessories part).
class CompanionAccessorySkins
{
public:
    virtual ~CompanionAccessorySkins();
    // Puts the selected companion's equipped skins and hidden slots on its installed scenes.
    virtual void applyEquippedAccessoriesToActiveScene() = 0;
};

// Events that wait for a particular companion to arrive (the gag events part).
class CompanionArrivalEvents
{
public:
    virtual ~CompanionArrivalEvents();
    virtual void noteCompanionActivated(const std::optional<QString>& packID) = 0;
};

// The owners above, in one table the hub fills in.
struct CompanionSwitchNeighbours
{
    CompanionVoiceSwitchSteps* voice = nullptr;
    CompanionDesktopMovementPause* movement = nullptr;
    CompanionNotchGreeting* notchGreeting = nullptr;
    CompanionNookRooms* nookRooms = nullptr;
    CompanionAccessorySkins* accessories = nullptr;
    CompanionArrivalEvents* arrivals = nullptr;
};

} // namespace plumora
