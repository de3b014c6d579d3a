#pragma once

#include "PlumoraApp/Automation/FriendsAutomationChecks.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"

#include <QList>

#include <optional>

namespace plumora {

// The steps the friends runs over the fixture roster share.
namespace FriendsAutomationSteps {

// Signs the fixture user in with a fresh friends state, sets the open chat's polling pause when
// one is given (before any chat opens: a chat's polling keeps the pause it started with), loads
// the roster to its end, and installs the user once more over it, so two "automation_profile_ready"
// lines are written.
QCoro::Task<> installProfileAndLoadRoster(const SharedMenuAutomationHarness& harness, TaskContext task,
                                          std::optional<Duration> friendMessagePollingInterval);

// Asks for the friends tab ("friends_tab_requested" at once), waits 4 s for it to show exactly
// one friend, and gives that friend's row; none after writing "friends_tab_or_roster_timeout"
// (no friend, or two or more) or "friends_roster_missing".
QCoro::Task<std::optional<PlumoraMenuFriend>>
selectFriendsTabWithOneFriend(const SharedMenuAutomationHarness& harness, TaskContext task);

// The friend's transcript; empty without one.
QList<PlumoraMenuDirectChatMessage> friendTranscript(const SharedMenuAutomationParts& parts,
                                                     const QString& friendID);
// The open chat's transcript; empty while no chat is open.
QList<PlumoraMenuDirectChatMessage> selectedFriendChatMessages(const SharedMenuAutomationParts& parts);
// Whether the signed-in user still has the fixture user's own friend ID.
bool keepsFixturePlumoraID(const SharedMenuAutomationParts& parts);

} // namespace FriendsAutomationSteps

} // namespace plumora
