#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

namespace plumora {

QString DesktopChatNeighbour::companionName() const
{
    return m_chat.companionName();
}

void DesktopChatNeighbour::collapseDesktopChat()
{
    m_chat.setDesktopChatExpanded(false);
}

} // namespace plumora
