#include "PlumoraApp/Chat/DesktopChatArrivals.h"

#include <QStringList>

namespace plumora {

namespace {

bool isFromTheOtherSide(const DesktopChatBubble& bubble)
{
    return bubble.role == DesktopChatBubble::Role::companion ||
           bubble.role == DesktopChatBubble::Role::status;
}

} // namespace

QString DesktopChatArrivals::arrivalsIn(const DesktopChatTarget& target,
                                        const QList<DesktopChatBubble>& finished)
{
    const bool firstLook = m_target != target;
    if (firstLook) {
        m_target = target;
        m_seen.clear();
    }
    QStringList arrived;
    for (const DesktopChatBubble& bubble : finished) {
        if (m_seen.contains(bubble.id))
            continue;
        m_seen.insert(bubble.id);
        if (!firstLook && isFromTheOtherSide(bubble) && !bubble.text.trimmed().isEmpty())
            arrived.append(bubble.text.trimmed());
    }
    return arrived.join(QLatin1Char('\n'));
}

} // namespace plumora
