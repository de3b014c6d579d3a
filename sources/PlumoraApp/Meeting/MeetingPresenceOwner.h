#pragma once

#include "PlumoraApp/Meeting/MeetingPlatform.h"
#include "PlumoraCore/Models/CompanionPlacement.h"

#include <QDateTime>

namespace plumora {

// What the meeting coordinator asks of the part that acts on a meeting.
class MeetingPresenceOwner
{
public:
    virtual ~MeetingPresenceOwner() = default;

    // A meeting began: answers whether the companion was moved out of the way.
    virtual bool enterMeeting(MeetingPlatform platform, const QDateTime& startedAt) = 0;
    // A meeting ended; also called for a candidate whose application quit, without an enter.
    virtual void leaveMeeting() = 0;
    // Read just before each enter.
    virtual CompanionPlacement currentPlacement() const = 0;
    // After a leave, once, for a meeting whose enter moved the companion.
    virtual void restorePlacement(CompanionPlacement placement) = 0;
};

} // namespace plumora
