#pragma once

#include "PlumoraApp/Desktop/Placement/PlacementGiftDeliveriesRelay.h"

#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionPackSelection;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopFigureSettling;
class DesktopStageModel;
class FriendGiftAccessoryCommentary;
class FriendGiftCourierScenes;
class FriendGiftCourierTuning;
class FriendGiftDeliveryFlow;
class FriendGiftDeliveryOverlayModel;
class FriendGiftDevPreview;
class FriendGiftPreviewWardrobe;
class FriendGiftQueue;
class FriendGiftReceiverChoreography;
class DesktopContextMonitor;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopTravelPlanner;
class FriendGiftSending;
class FriendsParts;
class MenuSurfaceLifecycle;
class OverlayRootState;
class PlacementModel;
class ProgressionModel;
class ProgressionSync;
class ShopStateLoader;
class ShopWalletLoader;

// Friends' gifts: the queue of received gifts, the delivery presented on the desktop, and
// sending the daily gift, wired to the friends parts and to the desktop that holds for them.
class GiftsParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        const AccessModel& access;
        AccountModel& account;
        // The roster, transcripts, user generation, activity wind-down and backend of the friends.
        FriendsParts& friends;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        const CompanionAnimationResolution& animationResolution;
        // Loads the courier's skeleton off the main thread.
        const CompanionPackSelection& selection;
        const AppSettingsModel& settings;
        ProgressionModel& progression;
        ProgressionSync& progressionSync;
        ShopWalletLoader& wallet;
        // An accessory won brings the shop's owned items up to date.
        ShopStateLoader& shopState;
        PlacementModel& placement;
        // The companion stays on the desktop while a delivery is presented: the delivery answers
        // the placement for its lifetime.
        PlacementGiftDeliveriesRelay& placementGiftDeliveries;
        // What defers a delivery, and the gift slot's fact.
        OverlayRootState& overlayRoot;
        // A meeting in front defers it too.
        const DesktopContextMonitor& desktopContext;
        // The companion's bubble, hold, stillness and silent talking for its comment.
        DesktopStageModel& stage;
        DesktopFigureSettling& figure;
        CompanionConversationBeats& conversation;
        // The stage the delivery is drawn on, which hides the companion while the delivery owns it.
        DesktopCompanionStageState& stageState;
        // The companion's run and turn toward the courier.
        DesktopLocomotionController& locomotion;
        const DesktopTravelPlanner& travel;
        // Ends a window perch when the receiver settles after a reveal.
        DesktopSnapPerchController* snapPerch = nullptr;
        // The panel holds open like a system sheet while a gift is on show or unrevealed.
        MenuSurfaceLifecycle& menuLifecycle;
    };

    explicit GiftsParts(const Needs& needs);
    ~GiftsParts();

    GiftsParts(const GiftsParts&) = delete;
    GiftsParts& operator=(const GiftsParts&) = delete;

    std::unique_ptr<FriendGiftReceiverChoreography> receiver;
    std::unique_ptr<FriendGiftQueue> queue;
    // Made before the delivery, which awaits its loads, and so destroyed after it.
    std::unique_ptr<FriendGiftCourierScenes> courierScenes;
    std::unique_ptr<FriendGiftDeliveryFlow> delivery;
    std::unique_ptr<FriendGiftSending> sending;
    std::unique_ptr<FriendGiftAccessoryCommentary> commentary;
    // The developer's courier tuning and its parked courier, whose loads (stopped when they go)
    // outlive it.
    std::unique_ptr<FriendGiftCourierScenes> courierTuningScenes;
    std::unique_ptr<FriendGiftCourierTuning> courierTuning;
    // The developer's gift previews and their courier's wardrobe.
    std::unique_ptr<FriendGiftPreviewWardrobe> previewWardrobe;
    std::unique_ptr<FriendGiftDevPreview> preview;
    // The delivery's cards, box and figures on the overlay.
    std::unique_ptr<FriendGiftDeliveryOverlayModel> overlay;
    std::unique_ptr<PlacementGiftDeliveriesRelay::Joined> deliveryJoined;

private:
    // The identity the gift state belongs to.
    std::optional<QString> m_userKey;
};

} // namespace plumora
