#pragma once

#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryMotion.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <exception>
#include <optional>

namespace plumora {

class AccessModel;
class AccessibilitySettings;
class AppSettingsModel;
class AppStatusModel;
class Clock;
class CompanionPack;
class NativeSpineScene;
class CompanionAnimationResolution;
class CompanionSceneModel;
class DesktopContextMonitor;
class FriendChoreographyWindDown;
class FriendGiftCourierScenes;
class FriendGiftQueue;
class FriendGiftReceiverChoreography;
struct FriendsUserGeneration;
class OverlayRootState;
class PlacementModel;
class PlumoraDiagnosticsStore;
class PlumoraFriendsServicing;
class ProgressionModel;
class ProgressionSync;
class RandomSource;
class SentryService;
class ShopStateLoader;
class ShopWalletLoader;

// The box did not put the gift's food into the inventory, so the opening is not confirmed.
struct FriendGiftOpenResolutionError : std::exception
{
    explicit FriendGiftOpenResolutionError(PlumoraInventoryFood food);
    const char* what() const noexcept override { return m_description.constData(); }
    // "Couldn't confirm Apple reached your inventory. Try opening the gift again."
    QString description() const { return QString::fromUtf8(m_description); }
    PlumoraInventoryFood food;

private:
    QByteArray m_description;
};

// The one received gift presented on the desktop and its road: the phase its times allow when it
// is picked from the queue, accepting it on its card, the courier's delivering time, opening the
// box, the reveal and its completion, and each fresh list from the backend reconciled with it.
// Every backend answer is applied only while the same gift is still the one shown and the same
// user is signed in. Main thread.
class FriendGiftDeliveryFlow : public QObject, public BootstrapGifts, public PlacementGiftDeliveries
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        const AccessModel& access;
        PlumoraFriendsServicing& service;
        const FriendsUserGeneration& generation;
        FriendGiftQueue& queue;
        AppStatusModel& status;
        const CompanionSceneModel& companionScene;
        // The receiver's greeting wave, from its pack's animation roles.
        const CompanionAnimationResolution& animationResolution;
        const AppSettingsModel& settings;
        ProgressionModel& progression;
        ProgressionSync& progressionSync;
        ShopWalletLoader& wallet;
        // An accessory won brings the shop's owned items up to date.
        ShopStateLoader& shopState;
        FriendChoreographyWindDown& windDown;
        const PlacementModel& placement;
        const OverlayRootState& overlayRoot;
        // A meeting in front holds a delivery back; this program's own windows are no meeting.
        const DesktopContextMonitor& context;
        QString ownApplicationID;
        // The courier's skeleton, off the main thread, and its companion's clip lengths.
        FriendGiftCourierScenes& courierScenes;
        // Readies the user's companion for the courier; none leaves it where it stands.
        FriendGiftReceiverChoreography* receiver = nullptr;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        SentryService* errorReporting = nullptr;
        // Reduce motion drops the wave; none waves.
        const AccessibilitySettings* accessibility = nullptr;
    };
    explicit FriendGiftDeliveryFlow(const Parts& parts, QObject* parent = nullptr);
    ~FriendGiftDeliveryFlow() override;

    const std::optional<PlumoraFriendGiftDeliveryState>& activeFriendGiftDelivery() const { return m_active; }
    // Puts a delivery on stage as it is, past every rule that would defer or stage it.
    void setActiveFriendGiftDelivery(std::optional<PlumoraFriendGiftDeliveryState> state)
    {
        setActive(std::move(state));
    }
    // The card's, box's or reveal's backend action that began last, to wait for; empty when none runs.
    TaskHandle latestFriendGiftMutation() const
    {
        return m_mutations.isEmpty() ? TaskHandle() : m_mutations.last();
    }
    // A gift's delivery holds the desktop: the companion stays there until it is done.
    bool friendGiftDeliveryPresented() const override { return m_active.has_value(); }

    // Signed in: polls again and fetches now. Signed out: no polling, no queue, no delivery.
    void refreshPendingFriendGifts() override;

    // The first reason a delivery must wait now ("unauthenticated", "notch",
    // "placement-transition", "overlay-hidden", "screensaver", "camera-capture", "camera-review",
    // "camera-recording", "activity-wind-down", "meeting"), or none.
    std::optional<QString> pendingFriendGiftDeliveryDeferralReason() const;
    // Presents the first unrevealed queued gift in the phase its times allow, unless a delivery is
    // shown or something defers it. Safe to call at any time.
    void resumePendingFriendGiftDeliveryIfPossible();
    // A fresh list from the backend: the queue takes it, the delivery shown follows its gift.
    void applyPendingFriendGiftSnapshot(const std::vector<PlumoraFriendGift>& gifts);
    // The card's accept, the box's open and the reveal's close.
    void acceptActiveFriendGift();
    void openActiveFriendGiftBox();
    void dismissActiveFriendGiftReveal();
    // The overlay measured the courier's route: the delivering time follows it.
    void updatePresentedFriendGiftDeliveryTravelDurations(const QUuid& giftID, double enterDuration,
                                                          double exitDuration);
    // The courier's walk-off still to come while delivering; 0 in every other phase.
    double remainingFriendGiftSenderExitDuration(const PlumoraFriendGiftDeliveryState& state) const;
    // The receiver back in its resting place after a reveal.
    void settleFriendGiftReceiverOnDock();

    // The state for `gift` in `phase`, its clips and durations from the two companions' packs.
    PlumoraFriendGiftDeliveryState makeFriendGiftDeliveryState(const PlumoraFriendGift& gift,
                                                               PlumoraFriendGiftDeliveryPhase phase) const;
    std::optional<PlumoraFriendGiftAccessoryReward>
    randomFriendGiftAccessoryReward(const PlumoraFriendGift& gift) const;
    // Checks that an opening put the food into the inventory; stamps the grant when it just did.
    static PlumoraFriendGiftActionResult resolveOpenedFriendGiftResult(PlumoraFriendGiftActionResult result,
                                                                       const QDateTime& now);

    // A sign-out or a new user: the delivery goes, its tasks stop.
    void reset();

    // The courier's skeleton loads while the receiver gets ready; both end before the courier
    // enters. The developer preview stages its made-up gifts through the same two steps.
    QCoro::Task<std::shared_ptr<NativeSpineScene>> prepareCourierAndReceiver(TaskContext context,
                                                                             QString packID);
    // `state` dressed in the loaded courier: its scene and the drop timed by its own clips.
    void applyCourierScene(PlumoraFriendGiftDeliveryState& state,
                           std::shared_ptr<NativeSpineScene> scene) const;

Q_SIGNALS:
    void activeFriendGiftDeliveryChanged();
    // A reveal closed and the next gift had its chance: the companion may comment now.
    void friendGiftRevealCompleted(const plumora::PlumoraFriendGiftDeliveryState& completed);

private:
    void setActive(std::optional<PlumoraFriendGiftDeliveryState> state);
    bool isActiveGift(const QUuid& giftID) const { return m_active && m_active->gift.id == giftID; }
    const CompanionPack* pack(const QString& packID) const;
    bool inMeeting() const;
    void beginFriendGiftDeliveryAnimation(const QUuid& giftID);
    void reportFailure(const QString& message);
    void startMutation(TaskBody body);

    // An accepted gift not yet opened goes straight to its courier.
    void presentResumedDelivery(PlumoraFriendGiftDeliveryState state);
    QCoro::Task<> resumeAccepted(TaskContext context, PlumoraFriendGiftDeliveryState state, quint64 user);
    QCoro::Task<> accept(TaskContext context, PlumoraFriendGiftDeliveryState copy, quint64 user);
    QCoro::Task<> deliveringTimer(TaskContext context, QUuid giftID, double wait);
    QCoro::Task<> open(TaskContext context, PlumoraFriendGiftDeliveryState copy,
                       std::optional<PlumoraFriendGiftAccessoryReward> reward, double remainingExit,
                       quint64 user);
    QCoro::Task<> completeReveal(TaskContext context, PlumoraFriendGiftDeliveryState copy, quint64 user);

    Parts m_parts;
    std::optional<PlumoraFriendGiftDeliveryState> m_active;
    QList<TaskHandle> m_mutations;
    // An accepted gift's courier is loading before it is presented.
    bool m_resumingAccepted = false;
    // Last: their tasks read the members above.
    SerialTask m_deliveryTask;
};

} // namespace plumora
