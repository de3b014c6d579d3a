#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace plumora {

// The checks the friends scenarios make of a transcript and a cooldown, over plain values.
namespace FriendsAutomationChecks {

// The seconds left raised to the next whole number (an exact whole number stays), never below 0:
// 0.2 gives 1, 97 gives 97, an ended cooldown 0.
qint64 remainingSecondsCeiling(double remainingSeconds);

// Each message's text as the transcript shows it, in transcript order.
QStringList transcriptBodies(const QList<PlumoraMenuDirectChatMessage>& transcript);

// The bodies of the user's own messages whose text is exactly `marker`, in transcript order;
// the friend's and the system's never count, whatever they say.
QStringList ownMessageBodiesMatching(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                     const QString& marker);

// Whether some message is the user's emoji delivery carried by `companionName` (present and
// equal) with `emoji` equal in all four fields. An empty transcript holds none.
bool transcriptHasExpectedEmojiDelivery(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                        const QString& companionName, const PlumoraFriendEmoji& emoji);

} // namespace FriendsAutomationChecks

} // namespace plumora
