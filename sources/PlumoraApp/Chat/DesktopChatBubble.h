#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace plumora {

// One bubble of the desktop chat transcript.
struct DesktopChatBubble
{
    enum class Role { user, companion, status, toolNote };
    enum class Kind { plain, browserReport };

    QUuid id;
    Role role = Role::companion;
    QString text;
    QDateTime createdAt;
    Kind kind = Kind::plain;

    bool operator==(const DesktopChatBubble&) const = default;
};

} // namespace plumora
