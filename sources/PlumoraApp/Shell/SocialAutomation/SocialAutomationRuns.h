#pragma once

#include "PlumoraAppSupport/Task.h"

namespace plumora {

class SharedMenuAutomationHarness;

// The social scenarios' runs, against the in-memory friends backend the model was built with for
// the scenario. Each writes "starting", signs in the fixture user, works the real friends
// controller, deliveries, panel and placement, and ends with "completed" or its first failure
// line; none restores anything.

// "friends-emoji-matrix-smoke": which of four fixture friends may be sent emoji and what the
// others are told, sends queued in the notch under per-friend cooldowns that a friends reset
// restores, and the queued motions resuming in order on the desktop.
QCoro::Task<> runFriendsEmojiMatrixAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-emoji-receive-smoke": a fixture friend's fire emoji lands in the open chat and is
// presented on the desktop until it leaves.
QCoro::Task<> runFriendsEmojiReceiveAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-emoji-notch-smoke": a thumbs-up arriving while the companion sits in the notch joins
// the transcript but is never presented, not even once the companion is back down.
QCoro::Task<> runFriendsEmojiNotchAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-emoji-late-blocker-smoke": a fire emoji already on screen goes as soon as the companion
// starts for the notch and does not come back after its return.
QCoro::Task<> runFriendsEmojiLateBlockerAutomation(const SharedMenuAutomationHarness& harness,
                                                   TaskContext task);
// "friends-gift-delivery-smoke": two received gifts delivered on the desktop one after the
// other, each opening to its food; the second is accepted from its card.
QCoro::Task<> runFriendsGiftDeliveryAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-gift-notch-smoke": the gifts wait while the companion sits in the notch, and the first
// is delivered and opens by itself once it is back down; no panel.
QCoro::Task<> runFriendsGiftNotchAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);

// What the gift delivery run stages when nothing else did: the first unrevealed queued gift in
// the phase its times allow, with the overlay ready for it. Nothing while a delivery shows.
void seedPendingGiftDeliveryIfNeeded(const SharedMenuAutomationParts& parts);

} // namespace plumora
