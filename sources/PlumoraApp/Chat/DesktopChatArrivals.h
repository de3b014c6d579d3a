#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraApp/Chat/DesktopChatTarget.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace plumora {

// What a screen reader says as messages come into the chat: the text of each finished bubble from
// the other side (a reply or a status line) that joins the chat after it was first seen. The
// history a chat opens with, the person's own messages and tool notes are not said.
class DesktopChatArrivals
{
public:
    // The text to say for `finished`, the finished bubbles of `target`'s chat, oldest first;
    // empty when nothing new came. A chat met for the first time says nothing.
    QString arrivalsIn(const DesktopChatTarget& target, const QList<DesktopChatBubble>& finished);

private:
    std::optional<DesktopChatTarget> m_target;
    QSet<QUuid> m_seen;
};

} // namespace plumora
