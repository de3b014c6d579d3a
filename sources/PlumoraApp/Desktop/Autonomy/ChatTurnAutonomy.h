#pragma once

namespace plumora {

// Autonomy's part in a chat turn: the notch presence, settling, the resting pose and the phased
// activity a reply winds down. The autonomy controller answers it from its parts.
class ChatTurnAutonomy
{
public:
    virtual ~ChatTurnAutonomy();
    virtual void suspendNotchPresenceIfNeeded() = 0;
    virtual void settleDesktopAutonomyMovementIfNeeded() = 0;
    virtual void holdDesktopRestingPoseForConversationIfNeeded() = 0;
    virtual void windDownDesktopPhasedActivityForConversationIfNeeded() = 0;
    // Below 1, a reply winds a phased activity down; in-place activities that tolerate a
    // conversation raise it.
    virtual int inPlaceActivityConversationToleranceDepth() const = 0;
};

} // namespace plumora
