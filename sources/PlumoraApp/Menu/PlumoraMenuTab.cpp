#include "PlumoraApp/Menu/PlumoraMenuTab.h"

namespace plumora {

QString PlumoraMenuRoute::name() const
{
    switch (kind) {
    case Kind::tab:
        return rawValue(tab);
    case Kind::communityChat:
        return QStringLiteral("communityChat");
    case Kind::releaseNotes:
        return QStringLiteral("releaseNotes");
    case Kind::integrations:
        return QStringLiteral("integrations");
    }
    return {};
}

} // namespace plumora
