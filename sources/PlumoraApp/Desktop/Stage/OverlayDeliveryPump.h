#pragma once

namespace plumora {

// The friends controller's queued work the overlay root restarts whenever something that held it
// back lets go. The controller decides for itself whether anything can start.
class OverlayDeliveryPump
{
public:
    virtual ~OverlayDeliveryPump() = default;
    virtual void resumePendingFriendGiftDeliveryIfPossible() = 0;
    virtual void beginNextFriendEmojiSendMotionIfPossible() = 0;
    virtual void cancelActiveFriendEmojiReceiveDeliveryForLateBlockerIfNeeded() = 0;
    virtual void beginNextFriendEmojiReceiveDeliveryIfPossible() = 0;
};

} // namespace plumora
