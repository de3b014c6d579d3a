#pragma once

#include <QString>

namespace plumora {

// The sign-in page a guest is sent to before writing to a friend or a room (the account's).
class DesktopChatRegistrationGate
{
public:
    virtual ~DesktopChatRegistrationGate() = default;
    // Routes the menu panel to account creation with the message.
    virtual void presentRegistrationGate(const QString& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
};

} // namespace plumora
