#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class CompanionDriveStore;
class DesktopAmbientCheckIn;
class DesktopAmbientGags;
class DesktopAmbientReminders;
class CompanionRestController;
class DesktopBrainLocomotion;
class DesktopContextExcursionPlanner;
class DesktopContextMonitor;
class DesktopConversationLocomotion;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class TaskContext;

// The reply's thinking state, kept by the chat turn above autonomy: an activity's exit does not
// stand the figure idle while a reply is being thought about.
class DesktopReplyThinking
{
public:
    virtual ~DesktopReplyThinking();
    virtual bool thinkingAnimationStarted() const = 0;
};

// Whether one of the desktop gags above autonomy holds the figure (the call, the glitch): roaming
// waits while one does.
class DesktopGagHold
{
public:
    virtual ~DesktopGagHold();
    virtual bool desktopGagHoldsFigure() const = 0;
};

// A gag above autonomy that rides on the special events' clips (the window vacuum): told of every
// special-event clip the runner starts, with the motion sequence it claimed, and when the clip
// of that sequence has been waited out.
class DesktopSpecialEventGag
{
public:
    virtual ~DesktopSpecialEventGag();
    virtual void specialEventClipStarted(const QString& clip, std::uint64_t sequenceID, bool isDev) = 0;
    virtual void specialEventClipEnded(std::uint64_t sequenceID) = 0;
};

// The parts below autonomy that its behaviour parts drive and read, fixed when the controller is
// built: locomotion's walks and stage presence, the perches on the companion's own account, the
// tools' and the conversation's moves, the rest a reminder queued, the context and the needs.
struct DesktopAutonomyCollaborators
{
    DesktopLocomotionController& locomotion;
    DesktopSnapPerchController& perch;
    DesktopBrainLocomotion& brainLocomotion;
    DesktopConversationLocomotion& conversationLocomotion;
    CompanionRestController& rest;
    DesktopContextMonitor& context;
    const DesktopContextExcursionPlanner& excursions;
    CompanionDriveStore& drive;
    DesktopGagBracket& gags;
    // The check-in the reminders above autonomy offer first in each ambient step.
    DesktopAmbientCheckIn& checkIn;
    // The stretch and water reminders, asked after the check-in.
    DesktopAmbientReminders& reminders;
    // The gags that suspend roaming while they run.
    const DesktopGagHold& gagHold;
    // The gags that may start in place of a special event.
    DesktopAmbientGags& ambientGags;
    // The gag that rides on the special events' clips.
    DesktopSpecialEventGag& specialEventGag;
};

} // namespace plumora
