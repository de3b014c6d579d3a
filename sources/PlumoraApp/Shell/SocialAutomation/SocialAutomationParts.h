#pragma once

namespace plumora {

class AppModel;
class FriendDirectChat;
class FriendGiftDeliveryFlow;
class FriendGiftQueue;
class FriendRoster;
class FriendThreadHydration;
class PlacementModel;
class PlumoraFriendsServicing;

// What the social scenarios drive beyond the shared-menu parts: the friends backend the model was
// built with, the roster's reload, the direct chat and its polling, the companion's placement
// and the received gifts.
struct SocialAutomationParts
{
    // The in-memory automation service when the launch named a social scenario.
    PlumoraFriendsServicing& friendsService;
    FriendRoster& roster;
    FriendDirectChat& directChat;
    FriendThreadHydration& hydration;
    PlacementModel& placement;
    FriendGiftQueue& giftQueue;
    FriendGiftDeliveryFlow& giftDelivery;
};

SocialAutomationParts appModelSocialAutomationParts(AppModel& model);

} // namespace plumora
