#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

class SharedMenuAutomationHarness;
struct SharedMenuAutomationParts;

// The shared-menu scenarios' runs. Each writes "starting", installs the fixture user, takes its
// steps on the real panel and model, and ends with "completed" or its first failure line; none
// restores anything or ends the program.

// "menu-drag-smoke": the panel's default place, a drag to a remembered place, the reopening
// there, the reset and the reopening at the default place.
QCoro::Task<> runMenuDragAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "quests-tab-smoke": the quests tab and the companion tab each get a moment to settle.
QCoro::Task<> runQuestsTabAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-tab-smoke": a freshly signed-in user's empty friends page, the add-friend panel and
// the way back to the companion tab.
QCoro::Task<> runFriendsTabAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// The first thing a freshly signed-in user's friends state must not hold, as the friends-tab
// run's failure reason; none when the baseline is clean. Checked in this order: the roster, the
// transcripts (an entry counts even when empty), the open chat, the user's own friend ID.
std::optional<QString> friendsTabBaselineFault(const SharedMenuAutomationParts& parts);

// "friends-gift-cooldown-smoke": a gift to the one fixture friend, credited once, its cooldown
// shown, and a second gift refused while it runs.
QCoro::Task<> runFriendsGiftCooldownAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// The cooldown as the gift run's lines carry it: the gift label, with line breaks and tabs as
// blanks ("24h 0m", "1m 0s").
QString friendGiftCooldownValue(double remainingSeconds);
// The user's own gift markers for the friend ("Sent a gift to <name> 🎁") in transcript order.
QStringList giftMarkerBodies(const SharedMenuAutomationParts& parts, const QString& friendID,
                             const QString& displayName);
// "friends-live-chat-smoke": the fixture friend's chat shows "hi", then their reply "gm!!"
// by the chat's own polling, and closes.
QCoro::Task<> runFriendsLiveChatAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);
// "friends-emoji-send-smoke": a heart to the fixture friend, its line and cooldown surviving a
// refresh, the companion's send motion to its end, and a second heart refused during the
// cooldown.
QCoro::Task<> runFriendsEmojiSendAutomation(const SharedMenuAutomationHarness& harness, TaskContext task);

} // namespace plumora
