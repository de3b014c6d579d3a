#include "PlumoraApp/Chat/DesktopChatTarget.h"

namespace plumora {

QString DesktopChatTarget::id() const
{
    switch (m_kind) {
    case Kind::companion:
        return QStringLiteral("companion");
    case Kind::friendChat:
        return QStringLiteral("friend:") + m_friendID;
    case Kind::community:
        return QStringLiteral("community:") + rawValue(m_channel);
    }
    return {};
}

} // namespace plumora
