#include "PlumoraApp/Social/Emoji/EmojiParts.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActions.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiClipLengths.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiCourierLayerRow.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveLayerRow.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceiveOverlayModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotionOverlayModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <utility>

namespace plumora {

EmojiParts::EmojiParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    FriendsParts& friends = needs.friends;
    clipLengths = std::make_unique<FriendEmojiClipLengths>(
        FriendEmojiClipLengths::Parts{.clock = env.clock, .loading = &needs.selection.sceneLoading()});
    sendMotion = std::make_unique<FriendEmojiSendMotion>(
        FriendEmojiSendMotion::Parts{.clock = env.clock,
                                     .random = env.random,
                                     .access = needs.access,
                                     .defaults = env.defaults,
                                     .companionScene = needs.companionScene,
                                     .stage = needs.stage,
                                     .movement = needs.movement,
                                     .settling = needs.settling,
                                     .overlayRoot = needs.overlayRoot,
                                     .windDown = *friends.windDown,
                                     .generation = *friends.generation,
                                     .clipLengths = *clipLengths});
    receive = std::make_unique<FriendEmojiReceive>(
        FriendEmojiReceive::Parts{.clock = env.clock,
                                  .service = *friends.service,
                                  .selection = *friends.selection,
                                  .generation = *friends.generation,
                                  .companionScene = needs.companionScene,
                                  .overlayRoot = needs.overlayRoot,
                                  .stage = needs.stage,
                                  .sendMotion = *sendMotion,
                                  .claimantSessionID = friends.friends->friendEmojiReceiveClaimantSessionID(),
                                  .clipLengths = *clipLengths});
    sending =
        std::make_unique<FriendEmojiSending>(FriendEmojiSending::Parts{.clock = env.clock,
                                                                       .access = needs.access,
                                                                       .account = needs.account,
                                                                       .service = *friends.service,
                                                                       .roster = *friends.roster,
                                                                       .transcripts = *friends.transcripts,
                                                                       .selection = *friends.selection,
                                                                       .directChat = *friends.directChat,
                                                                       .status = needs.status,
                                                                       .companionScene = needs.companionScene,
                                                                       .userState = needs.userState,
                                                                       .desktopChat = needs.desktopChat,
                                                                       .missions = needs.progression,
                                                                       .sendMotion = *sendMotion,
                                                                       .generation = *friends.generation,
                                                                       .diagnostics = env.diagnostics,
                                                                       .errorReporting = env.errorReporting});
    receiveOverlay = std::make_unique<FriendEmojiReceiveOverlayModel>(
        FriendEmojiReceiveOverlayModel::Parts{.clock = env.clock,
                                              .receive = *receive,
                                              .companionScene = needs.companionScene,
                                              .placement = needs.placement,
                                              .sceneLoading = &needs.selection.sceneLoading(),
                                              .accessibility = env.platform.accessibility.get()});
    sendOverlay = std::make_unique<FriendEmojiSendMotionOverlayModel>(
        FriendEmojiSendMotionOverlayModel::Parts{.motion = *sendMotion,
                                                 .companionScene = needs.companionScene,
                                                 .placement = needs.placement,
                                                 .stageState = needs.stageState});
    FriendEmojiCourierLayerRow::add(needs.stageState.layers(), *sendOverlay);
    FriendEmojiReceive* incoming = receive.get();
    FriendEmojiSendMotion* motion = sendMotion.get();
    FriendEmojiSending* sender = sending.get();

    // Every instance merges a friend's emoji into the transcript; then the claims decide who shows it.
    QObject::connect(friends.live.get(), &FriendLiveUpdates::friendEmojiDeliveryMerged, incoming,
                     [incoming](const PlumoraFriendLiveEmojiDelivery& delivery, const QString& friendID,
                                const QString& senderDisplayName) {
                         incoming->enqueueFriendEmojiReceiveDelivery(
                             {.id = delivery.messageID,
                              .friendID = friendID,
                              .delivery = delivery,
                              .senderDisplayName = senderDisplayName});
                     });
    QObject::connect(friends.live.get(), &FriendLiveUpdates::friendEmojiClaimHeard, incoming,
                     &FriendEmojiReceive::handleFriendEmojiReceiveDeliveryClaim);

    // A friend who went off line, left or is cooling down closes the picker.
    const auto reconcilePicker = [sender, &clock = env.clock] {
        sender->reconcileSelectedFriendEmojiPickerAvailability(clock.now());
    };
    QObject::connect(friends.roster.get(), &FriendRoster::menuFriendsChanged, sender, reconcilePicker);
    QObject::connect(friends.roster.get(), &FriendRoster::friendEmojiCooldownsChanged, sender,
                     reconcilePicker);
    // Closing the desktop chat (the nook's close among the ways) puts the picker away.
    QObject::connect(&needs.desktopChat, &DesktopChatModel::desktopChatExpandedChanged, sender,
                     [sender, &chat = needs.desktopChat] {
                         if (!chat.desktopChatExpanded())
                             sender->dismissFriendEmojiPicker();
                     });

    // What held an emoji back may have let go. The send motion first, then the late cancel and
    // the next arrival, as the overlay root has always retried them.
    const auto retrySend = [motion] { motion->beginNextFriendEmojiSendMotionIfPossible(); };
    const auto pumpReceive = [incoming] {
        incoming->cancelActiveFriendEmojiReceiveDeliveryForLateBlockerIfNeeded();
        incoming->beginNextFriendEmojiReceiveDeliveryIfPossible();
    };
    QObject::connect(&needs.overlayRoot, &OverlayRootState::factsChanged, motion, [retrySend, pumpReceive] {
        retrySend();
        pumpReceive();
    });
    QObject::connect(&needs.placement, &PlacementModel::placementTransitionChanged, motion,
                     [retrySend, pumpReceive] {
                         retrySend();
                         pumpReceive();
                     });
    QObject::connect(&needs.stage, &DesktopStageModel::desktopIsDraggingChanged, incoming, pumpReceive);
    QObject::connect(&needs.stage, &DesktopStageModel::desktopIsAirborneChanged, incoming, pumpReceive);
    // Before the gift's retry: the emoji's entry of the wind-down's end runs first.
    QObject::connect(friends.windDown.get(), &FriendChoreographyWindDown::windDownEnded, motion, retrySend);

    // The stage's and the overlay root's facts follow both. A sent emoji carries the companion off
    // the stage, moving it every frame; an arriving one is drawn at the render time. Either holds
    // back the head bubble and the floats.
    static const QString sending = QStringLiteral("friend emoji sent");
    static const QString arriving = QStringLiteral("friend emoji received");
    QObject::connect(motion, &FriendEmojiSendMotion::activeFriendEmojiSendMotionChanged, motion,
                     [motion, pumpReceive, &stageState = needs.stageState] {
                         DesktopStageFacts facts = stageState.facts();
                         const bool active = motion->activeFriendEmojiSendMotion().has_value();
                         const bool changed = facts.companionMovedEveryFrame != active;
                         facts.companionMovedEveryFrame = active;
                         facts.companionCarriedOff.set(sending, active);
                         facts.headBubbleAndFloatsHeld.set(sending, active);
                         stageState.setFacts(facts);
                         // The overlay is put back on the preferred screen as the companion
                         // leaves and once it is back.
                         if (changed)
                             stageState.actions().syncOverlayInteractionMode();
                         pumpReceive();
                     });
    QObject::connect(incoming, &FriendEmojiReceive::activeFriendEmojiReceiveDeliveryChanged, incoming,
                     [incoming, &stageState = needs.stageState] {
                         const bool present = incoming->activeFriendEmojiReceiveDelivery().has_value();
                         DesktopStageFacts facts = stageState.facts();
                         facts.renderTimeLooksShown.set(arriving, present);
                         facts.headBubbleAndFloatsHeld.set(arriving, present);
                         stageState.setFacts(facts);
                     });
    // An arrival's start or end (not its next phase) may let the queued sends and arrivals go on.
    QObject::connect(incoming, &FriendEmojiReceive::activeFriendEmojiReceiveDeliveryChanged, incoming,
                     [incoming, retrySend, pumpReceive, shown = false]() mutable {
                         const bool present = incoming->activeFriendEmojiReceiveDelivery().has_value();
                         if (std::exchange(shown, present) == present)
                             return;
                         retrySend();
                         pumpReceive();
                     });
    FriendEmojiReceiveLayerRow::add(needs.stageState.layers(), *incoming, *receiveOverlay);

    // Every change of identity starts the emoji over, with the new user's queued sends.
    const auto startOver = [motion, incoming, sender] {
        sender->reset();
        incoming->reset();
        motion->reset();
        // What this user queued before the last quit plays once the desktop lets it.
        motion->beginNextFriendEmojiSendMotionIfPossible();
    };
    QObject::connect(friends.friends.get(), &FriendsController::friendsRuntimeStateReset, motion, startOver);
    startOver();
}

EmojiParts::~EmojiParts() = default;

} // namespace plumora
