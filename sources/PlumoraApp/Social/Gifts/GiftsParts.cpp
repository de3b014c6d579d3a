#include "PlumoraApp/Social/Gifts/GiftsParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Friends/CompanionFigureForFriends.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/DevCourierTuningLayerRow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryCommentary.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryLayerRow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryOverlayModel.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/Social/Gifts/FriendGiftReceiverChoreography.h"
#include "PlumoraApp/Social/Gifts/FriendGiftSending.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QGuiApplication>

#include <algorithm>

namespace plumora {

GiftsParts::GiftsParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    FriendsParts& friends = needs.friends;
    receiver = std::make_unique<FriendGiftReceiverChoreography>(
        FriendGiftReceiverChoreography::Parts{.clock = env.clock,
                                              .stage = needs.stage,
                                              .stageState = needs.stageState,
                                              .locomotion = needs.locomotion,
                                              .planner = needs.travel,
                                              .companionScene = needs.companionScene,
                                              .placement = needs.placement,
                                              .accessibility = env.platform.accessibility.get(),
                                              .snapPerch = needs.snapPerch,
                                              .figure = friends.figure.get()});
    queue = std::make_unique<FriendGiftQueue>(FriendGiftQueue::Parts{.clock = env.clock,
                                                                     .access = needs.access,
                                                                     .service = *friends.service,
                                                                     .generation = *friends.generation,
                                                                     .diagnostics = env.diagnostics});
    courierScenes = std::make_unique<FriendGiftCourierScenes>(FriendGiftCourierScenes::Parts{
        .companionScene = needs.companionScene, .sceneLoading = &needs.selection.sceneLoading()});
    delivery = std::make_unique<FriendGiftDeliveryFlow>(
        FriendGiftDeliveryFlow::Parts{.clock = env.clock,
                                      .random = env.random,
                                      .access = needs.access,
                                      .service = *friends.service,
                                      .generation = *friends.generation,
                                      .queue = *queue,
                                      .status = needs.status,
                                      .companionScene = needs.companionScene,
                                      .animationResolution = needs.animationResolution,
                                      .settings = needs.settings,
                                      .progression = needs.progression,
                                      .progressionSync = needs.progressionSync,
                                      .wallet = needs.wallet,
                                      .shopState = needs.shopState,
                                      .windDown = *friends.windDown,
                                      .placement = needs.placement,
                                      .overlayRoot = needs.overlayRoot,
                                      .context = needs.desktopContext,
                                      .ownApplicationID = QGuiApplication::desktopFileName(),
                                      .courierScenes = *courierScenes,
                                      .receiver = receiver.get(),
                                      .diagnostics = env.diagnostics,
                                      .errorReporting = env.errorReporting,
                                      .accessibility = env.platform.accessibility.get()});
    sending =
        std::make_unique<FriendGiftSending>(FriendGiftSending::Parts{.clock = env.clock,
                                                                     .random = env.random,
                                                                     .access = needs.access,
                                                                     .account = needs.account,
                                                                     .service = *friends.service,
                                                                     .roster = *friends.roster,
                                                                     .transcripts = *friends.transcripts,
                                                                     .status = needs.status,
                                                                     .companionScene = needs.companionScene,
                                                                     .progression = needs.progression,
                                                                     .generation = *friends.generation,
                                                                     .diagnostics = env.diagnostics,
                                                                     .errorReporting = env.errorReporting,
                                                                     .analytics = env.analytics});
    commentary = std::make_unique<FriendGiftAccessoryCommentary>(
        FriendGiftAccessoryCommentary::Parts{.clock = env.clock,
                                             .random = env.random,
                                             .delivery = *delivery,
                                             .companionScene = needs.companionScene,
                                             .stage = needs.stage,
                                             .figure = needs.figure,
                                             .conversation = needs.conversation,
                                             .generation = *friends.generation,
                                             .accessibility = env.platform.accessibility.get()});
    FriendGiftDeliveryFlow* flow = delivery.get();
    courierTuningScenes = std::make_unique<FriendGiftCourierScenes>(FriendGiftCourierScenes::Parts{
        .companionScene = needs.companionScene, .sceneLoading = &needs.selection.sceneLoading()});
    courierTuning = std::make_unique<FriendGiftCourierTuning>(
        FriendGiftCourierTuning::Parts{.clock = env.clock,
                                       .companionScene = needs.companionScene,
                                       .placement = needs.placement,
                                       .stage = needs.stage,
                                       .stageState = needs.stageState,
                                       .scenes = *courierTuningScenes});
    DevCourierTuningLayerRow::add(needs.stageState.layers(), *courierTuning);
    previewWardrobe = std::make_unique<FriendGiftPreviewWardrobe>(needs.companionScene);
    preview = std::make_unique<FriendGiftDevPreview>(
        FriendGiftDevPreview::Parts{.clock = env.clock,
                                    .flow = *flow,
                                    .wardrobe = *previewWardrobe,
                                    .status = needs.status,
                                    .progression = needs.progression,
                                    .settings = needs.settings,
                                    .roster = *friends.roster,
                                    .transcripts = *friends.transcripts,
                                    .chatSelection = *friends.selection,
                                    .directChat = friends.directChat.get(),
                                    .commentary = commentary.get()});
    overlay = std::make_unique<FriendGiftDeliveryOverlayModel>(
        FriendGiftDeliveryOverlayModel::Parts{.clock = env.clock,
                                              .flow = *flow,
                                              .companionScene = needs.companionScene,
                                              .placement = needs.placement,
                                              .stageState = needs.stageState,
                                              .settings = needs.settings,
                                              .accessibility = env.platform.accessibility.get(),
                                              .tuning = courierTuning.get(),
                                              .preview = preview.get()});
    QObject::connect(flow, &FriendGiftDeliveryFlow::friendGiftRevealCompleted, commentary.get(),
                     &FriendGiftAccessoryCommentary::playFriendGiftAccessoryCommentary);
    deliveryJoined =
        std::make_unique<PlacementGiftDeliveriesRelay::Joined>(needs.placementGiftDeliveries, *flow);
    FriendGiftDeliveryLayerRow::add(needs.stageState.layers(), *overlay);

    // Every fetched list reconciles the delivery shown and tries the next one.
    QObject::connect(queue.get(), &FriendGiftQueue::snapshotFetched, flow,
                     &FriendGiftDeliveryFlow::applyPendingFriendGiftSnapshot);
    // The overlay root's facts say whether a delivery is presented, for the neighbours it holds back.
    // Past its card the delivery draws the companion itself at the render time: the stage's own is
    // carried off. The person clicks the card, the box and the reveal, so the overlay takes the
    // focus at every step but the courier's walk.
    // The developer's preview is presented in front of a live delivery while it is set.
    const auto publishPresented = [flow, shownPreview = preview.get(), &overlayRoot = needs.overlayRoot,
                                   &stageState = needs.stageState] {
        const auto& previewState = shownPreview->devFriendGiftDeliveryPreview();
        OverlayLayerSlots::RootFacts facts = overlayRoot.facts();
        facts.giftDeliveryPresented = flow->friendGiftDeliveryPresented() || previewState.has_value();
        overlayRoot.setFacts(facts);
        const auto& shown = previewState ? previewState : flow->activeFriendGiftDelivery();
        static const QString delivery = QStringLiteral("friend gift delivery");
        DesktopStageFacts stage = stageState.facts();
        stage.clickedPresentationStep =
            shown
                ? std::optional(shown->gift.id.toString(QUuid::WithoutBraces) + u'/' + rawValue(shown->phase))
                : std::nullopt;
        stage.clickedPresentationTakesFocus =
            shown && shown->phase != PlumoraFriendGiftDeliveryPhase::delivering;
        const bool drawsCompanion = shown && shown->phase != PlumoraFriendGiftDeliveryPhase::notification;
        stage.companionCarriedOff.set(delivery, drawsCompanion);
        stage.renderTimeLooksShown.set(delivery, drawsCompanion);
        stageState.setFacts(stage);
    };
    QObject::connect(flow, &FriendGiftDeliveryFlow::activeFriendGiftDeliveryChanged, flow, publishPresented);
    QObject::connect(preview.get(), &FriendGiftDevPreview::previewChanged, flow, publishPresented);
    // A delivery needs the companion on the desktop: one presented while it sits in the notch
    // brings it down, leaving the status line as it was.
    QObject::connect(
        flow, &FriendGiftDeliveryFlow::activeFriendGiftDeliveryChanged, flow,
        [flow, &placement = needs.placement, &scene = needs.companionScene, &status = needs.status] {
            if (!flow->friendGiftDeliveryPresented() ||
                scene.activePlacement() != CompanionPlacement::notch || placement.placementTransition())
                return;
            const QString kept = status.statusMessage();
            placement.revealDesktopFromNotch();
            status.setStatusMessage(kept);
        });
    // Until every listed gift is revealed the panel stays open as over a system sheet: the
    // gift's card and box take the clicks that would otherwise close it.
    const auto publishModal = [flow, shownQueue = queue.get(), &lifecycle = needs.menuLifecycle] {
        const std::vector<PlumoraFriendGift>& gifts = shownQueue->pendingFriendGifts();
        lifecycle.setFriendGiftPresentationActive(
            flow->friendGiftDeliveryPresented() ||
            std::any_of(gifts.begin(), gifts.end(),
                        [](const PlumoraFriendGift& gift) { return !gift.revealedAt; }));
    };
    QObject::connect(flow, &FriendGiftDeliveryFlow::activeFriendGiftDeliveryChanged, flow, publishModal);
    QObject::connect(queue.get(), &FriendGiftQueue::pendingFriendGiftsChanged, flow, publishModal);
    // What held a delivery back may have let go: the overlay root's facts (visibility, the
    // screensaver, the camera), the move between desktop and notch, the figure's wind-down, the
    // end of a meeting.
    const auto retry = [flow] { flow->resumePendingFriendGiftDeliveryIfPossible(); };
    QObject::connect(&needs.overlayRoot, &OverlayRootState::factsChanged, flow, retry);
    QObject::connect(&needs.overlayRoot, &OverlayRootState::screensaverSystemActiveChanged, flow, retry);
    QObject::connect(&needs.placement, &PlacementModel::placementTransitionChanged, flow, retry);
    QObject::connect(friends.windDown.get(), &FriendChoreographyWindDown::windDownEnded, flow, retry);
    QObject::connect(&needs.desktopContext, &DesktopContextMonitor::latestBrowserAwarenessRawSnapshotChanged,
                     flow, retry);

    // A new identity starts the gifts over; a signed-in one fetches its gifts at once.
    QObject::connect(&needs.access, &AccessModel::userProfileChanged, flow, [this, &access = needs.access] {
        const std::optional<QString> key = resolveV1StateUserKey(access.userProfile());
        if (key == m_userKey)
            return;
        m_userKey = key;
        sending->reset();
        // A staged preview and the parked courier belong to the user who set them up.
        preview->reset();
        if (courierTuning->holdActive())
            courierTuning->toggleDevCourierHold();
        delivery->reset();
        queue->stop();
        delivery->refreshPendingFriendGifts();
    });
    m_userKey = resolveV1StateUserKey(needs.access.userProfile());
    delivery->refreshPendingFriendGifts();
}

GiftsParts::~GiftsParts() = default;

} // namespace plumora
