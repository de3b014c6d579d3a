#pragma once

#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <compare>
#include <optional>

namespace plumora {

// A position in a community chat channel: a message's creation time and identity. Ordered by
// time, then by the identity's upper-case text, so two messages of the same instant still have a
// fixed order.
struct CommunityChatMessageCursor
{
    QDateTime createdAt;
    QUuid id;

    bool operator==(const CommunityChatMessageCursor&) const = default;
    std::strong_ordering operator<=>(const CommunityChatMessageCursor& other) const;
};

// The public profile last handed to the community chat.
struct CommunityChatPublicProfileSnapshot
{
    QString id;
    QString displayName;
    std::optional<QString> avatarURLString;

    bool operator==(const CommunityChatPublicProfileSnapshot&) const = default;
};

// Where a line the companion speaks is shown.
enum class CompanionSpeechSurface { desktopConversation, desktopStagedLine, desktopThought, notchPresence };

} // namespace plumora
