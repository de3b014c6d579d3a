#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"

namespace plumora {

class DesktopChatModel;

// The desktop chat as the desktop parts see it: the composer they close when the companion reacts.
class DesktopChatNeighbour final : public DesktopChatComposer
{
public:
    // `chat` outlives the adapter.
    explicit DesktopChatNeighbour(DesktopChatModel& chat) : m_chat(chat) {}

    void collapseDesktopChat() override;

private:
    DesktopChatModel& m_chat;
};

} // namespace plumora
