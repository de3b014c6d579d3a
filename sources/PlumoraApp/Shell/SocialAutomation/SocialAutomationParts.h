#pragma once

namespace plumora {

class AppModel;
class FriendChatSelection;
class FriendDirectChat;
class FriendEmojiSendMotion;
class FriendEmojiSending;
class FriendGiftDeliveryFlow;
class FriendGiftQueue;
class FriendRoster;
class FriendThreadHydration;
class PlacementModel;
class PlumoraFriendsServicing;
class UserStateModel;

// What the social scenarios drive beyond the shared-menu parts: the friends backend the model was
// built with, the roster's reload, the direct chat and its polling, the companion's placement
// and the received gifts.
struct SocialAutomationParts
{
    // The in-memory automation service when the launch named a social scenario.
    PlumoraFriendsServicing& friendsService;
    FriendRoster& roster;
    FriendChatSelection& selection;
    FriendDirectChat& directChat;
    FriendThreadHydration& hydration;
    PlacementModel& placement;
    FriendGiftQueue& giftQueue;
    FriendGiftDeliveryFlow& giftDelivery;
    FriendEmojiSending& emojiSending;
    FriendEmojiSendMotion& emojiSend;
    // The food counts a gift adds to when another backend grants it.
    const UserStateModel& userState;
};

SocialAutomationParts appModelSocialAutomationParts(AppModel& model);

} // namespace plumora
