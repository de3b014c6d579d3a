#pragma once

#include "PlumoraAppSupport/Task.h"

namespace plumora {

class SharedMenuAutomationHarness;

// The social scenarios' runs, against the in-memory friends backend the model was built with for
// the scenario. Each writes "starting", signs in the fixture user, works the real friends
// controller, deliveries, panel and placement, and ends with "completed" or its first failure
// line; none restores anything.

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

} // namespace plumora
