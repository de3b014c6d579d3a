#pragma once

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
struct AppModelEnvironment;
class AppStatusModel;
class CompanionDesktopMovementPause;
class CompanionPackSelection;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopFigureSettling;
class DesktopStageModel;
class FriendEmojiClipLengths;
class FriendEmojiReceive;
class FriendEmojiReceiveOverlayModel;
class FriendEmojiSendMotion;
class FriendEmojiSendMotionOverlayModel;
class FriendEmojiSending;
class FriendsParts;
class OverlayRootState;
class PlacementModel;
class ProgressionModel;
class UserStateModel;

// Friends' emoji: sending one from the open chat, the sender's companion acting it out, and a
// friend's emoji claimed among this user's running instances and presented here, wired to the
// friends parts and to the desktop that holds them back.
class EmojiParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        const AccessModel& access;
        AccountModel& account;
        // The roster, transcripts, open chat, live runtime, wind-down and backend of the friends.
        FriendsParts& friends;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        // Loads an arriving sender's own scene off the main thread.
        const CompanionPackSelection& selection;
        const UserStateModel& userState;
        const DesktopChatModel& desktopChat;
        ProgressionModel& progression;
        // What holds an emoji back, and the delivery's slot.
        OverlayRootState& overlayRoot;
        PlacementModel& placement;
        // The figure the send motion turns, walks and holds; the stage's emoji facts.
        DesktopStageModel& stage;
        DesktopCompanionStageState& stageState;
        CompanionDesktopMovementPause& movement;
        DesktopFigureSettling& settling;
    };

    explicit EmojiParts(const Needs& needs);
    ~EmojiParts();

    EmojiParts(const EmojiParts&) = delete;
    EmojiParts& operator=(const EmojiParts&) = delete;

    // The senders' clip lengths, from their skeletons parsed on a worker; first, so it goes last.
    std::unique_ptr<FriendEmojiClipLengths> clipLengths;
    std::unique_ptr<FriendEmojiSendMotion> sendMotion;
    std::unique_ptr<FriendEmojiReceive> receive;
    std::unique_ptr<FriendEmojiSending> sending;
    // What the overlay root's emoji slot and the stage's emoji layer draw.
    std::unique_ptr<FriendEmojiReceiveOverlayModel> receiveOverlay;
    std::unique_ptr<FriendEmojiSendMotionOverlayModel> sendOverlay;
};

} // namespace plumora
