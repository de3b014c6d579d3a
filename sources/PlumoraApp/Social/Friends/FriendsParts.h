#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class AppStatusModel;
class CollectionSession;
class CompanionSceneModel;
class DesktopChatModel;
class FriendChatSelection;
class FriendDirectChat;
class FriendHelpRequests;
class FriendRoster;
class FriendThreadHydration;
class FriendTranscripts;
class FriendsController;
struct FriendsUserGeneration;
class MenuRoutingModel;
class OverlayRootState;
class PlumoraFriendsServicing;
class PlumoraMenuSocialSeedData;
class ProgressionModel;
class ProgressionSync;
class RewardGrantQueue;

// The friends controller and its parts, wired to each other. A change of signed-in user runs the
// controller's reset; the first one runs here, for the profile the program starts with.
class FriendsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        AccessModel& access;
        PlumoraFriendsServicing& service;
        AppStatusModel& status;
        const MenuRoutingModel& menu;
        const DesktopChatModel& desktopChat;
        const CompanionSceneModel& companionScene;
        const CollectionSession& collection;
        RewardGrantQueue& rewardGrants;
        ProgressionModel& progression;
        // The friend goals settle only on records the sign-in's sync has brought from the backend.
        const ProgressionSync& progressionSync;
        // The help request card's slot mounts while a request is presented.
        OverlayRootState& overlayRoot;
    };

    explicit FriendsParts(const Needs& needs);
    ~FriendsParts();

    FriendsParts(const FriendsParts&) = delete;
    FriendsParts& operator=(const FriendsParts&) = delete;

    std::unique_ptr<FriendsUserGeneration> generation;
    std::unique_ptr<PlumoraMenuSocialSeedData> seed;
    std::unique_ptr<FriendChatSelection> selection;
    std::unique_ptr<FriendTranscripts> transcripts;
    std::unique_ptr<FriendRoster> roster;
    std::unique_ptr<FriendHelpRequests> help;
    std::unique_ptr<FriendThreadHydration> hydration;
    std::unique_ptr<FriendDirectChat> directChat;
    std::unique_ptr<FriendsController> friends;

private:
    // The identity the friends state belongs to.
    std::optional<QString> m_userKey;
};

} // namespace plumora
