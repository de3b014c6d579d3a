#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"

namespace plumora {

void DesktopChatNeighbour::collapseDesktopChat()
{
    m_chat.setDesktopChatExpanded(false);
}

} // namespace plumora
