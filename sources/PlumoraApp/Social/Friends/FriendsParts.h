#pragma once

#include "PlumoraApp/Menu/MenuSurfaceFriendsRelay.h"

#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
struct AppModelEnvironment;
class AppStatusModel;
class CollectionSession;
class CommunityChatController;
class CompanionDesktopActivityQueries;
class CompanionFigureForFriends;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopLocomotionActivityPerformer;
class FriendChoreographyWindDown;
class FriendDevHooks;
class FriendRequestResponses;
class FriendRequests;
class FriendChatSelection;
class FriendDirectChat;
class FriendHelpRequests;
class FriendLiveUpdates;
class FriendRoster;
class FriendThreadHydration;
class FriendTranscripts;
class FriendsController;
struct FriendsUserGeneration;
class MenuRoutingModel;
class MenuSurfaceLifecycle;
class OverlayLayerRegistry;
class PlumoraAutomationFriendsService;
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
        // A locked account's friends state starts over though its identity stays; a guest's
        // friends actions open its sign-in page.
        AccountModel& account;
        // The hosted friends backend; an automation scenario's run uses an in-memory one instead.
        PlumoraFriendsServicing& service;
        AppStatusModel& status;
        CommunityChatController& communityChat;
        // The menu surface's add-friend field focuses and submits through the requests.
        MenuRoutingModel& menu;
        const DesktopChatModel& desktopChat;
        const CompanionSceneModel& companionScene;
        const CollectionSession& collection;
        RewardGrantQueue& rewardGrants;
        ProgressionModel& progression;
        // The friend goals settle only on records the sign-in's sync has brought from the backend.
        const ProgressionSync& progressionSync;
        // The help request card registers its child of the overlay root here.
        OverlayLayerRegistry& overlayLayers;
        // Friends choreography waits for what the figure is doing to wind down.
        const CompanionDesktopActivityQueries& activities;
        DesktopLocomotionActivityPerformer& activityPerformer;
    };

    explicit FriendsParts(const Needs& needs);
    ~FriendsParts();

    FriendsParts(const FriendsParts&) = delete;
    FriendsParts& operator=(const FriendsParts&) = delete;

    // Present while an automation scenario's run stands in for the backend.
    std::unique_ptr<PlumoraAutomationFriendsService> automationService;
    // The friends backend every part talks to.
    PlumoraFriendsServicing* service = nullptr;
    std::unique_ptr<FriendsUserGeneration> generation;
    std::unique_ptr<PlumoraMenuSocialSeedData> seed;
    std::unique_ptr<FriendChatSelection> selection;
    std::unique_ptr<FriendTranscripts> transcripts;
    std::unique_ptr<FriendRoster> roster;
    std::unique_ptr<FriendLiveUpdates> live;
    std::unique_ptr<FriendHelpRequests> help;
    std::unique_ptr<FriendThreadHydration> hydration;
    std::unique_ptr<FriendDirectChat> directChat;
    std::unique_ptr<FriendRequests> requests;
    std::unique_ptr<FriendRequestResponses> responses;
    std::unique_ptr<CompanionFigureForFriends> figure;
    std::unique_ptr<FriendChoreographyWindDown> windDown;
    std::unique_ptr<FriendDevHooks> dev;
    std::unique_ptr<FriendsController> friends;
    // The menu surface asks the add panel while the requests live (last: it leaves first).
    std::unique_ptr<MenuSurfaceFriendsRelay::Joined> menuFriendsJoined;

private:
    // The identity the friends state belongs to.
    std::optional<QString> m_userKey;
};

} // namespace plumora
