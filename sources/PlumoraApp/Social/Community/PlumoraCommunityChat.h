#pragma once

#include "PlumoraCore/Models/PlumoraCommunityChatMessage.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace plumora {

// When and how the companion may bring up a new community message on its own. The caller
// keeps the last mention and passes the time in.
namespace PlumoraCommunityChatNotificationPolicy {

inline constexpr double mentionCooldownSeconds = 60;
inline constexpr double mentionDeferDelaySeconds = 10;
inline constexpr double mentionFreshnessWindowSeconds = 150;
inline constexpr int mentionPreviewCharacterLimit = 112;

// The earliest moment the next mention may be shown: `now`, or the end of the cooldown.
QDateTime nextEligibleMentionDate(const std::optional<QDateTime>& lastPresentedAt, const QDateTime& now);
// At most 150 seconds old (a future creation date counts as fresh).
bool isFresh(const QDateTime& messageCreatedAt, const QDateTime& now);
// One line, double quotes turned into apostrophes, at most `limit` user-perceived characters
// (a shortened preview ends in an ellipsis).
QString previewSnippet(const QString& text, int limit = mentionPreviewCharacterLimit);
// The sentence the companion says; the same message always gets the same template.
QString mentionPhrase(const PlumoraCommunityChatMessage& message);
// Which of the five templates a message id picks.
int mentionTemplateIndex(const QUuid& messageID);

} // namespace PlumoraCommunityChatNotificationPolicy

} // namespace plumora
