#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QList>
#include <QString>

#include <optional>

namespace plumora {

// The judgements the social scenarios' runs make of what they read, kept apart from the runs so
// they are tested without the program.
namespace SocialAutomationRules {

// Whether the last message of `transcript` is the friend's emoji `emoji` (all four of its
// fields), carried by the companion named exactly `companionName`; false for an empty one.
bool transcriptHasExpectedIncomingEmoji(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                        const QString& companionName, const PlumoraFriendEmoji& emoji);

// How many of `transcript`'s messages are the user's own `emoji` carried by the companion named
// exactly `companionName`.
qsizetype currentUserEmojiCount(const QList<PlumoraMenuDirectChatMessage>& transcript,
                                const QString& companionName, const PlumoraFriendEmoji& emoji);

// How long a run gives a gift delivery to reach its reveal: 5.3 s when none is on stage, else
// the planned walk plus 1.5 s, never below 4 s, and never above 9 s.
double giftRevealTimeout(std::optional<double> deliveryDuration);

} // namespace SocialAutomationRules

} // namespace plumora
