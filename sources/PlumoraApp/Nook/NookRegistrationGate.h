#pragma once

#include <QString>

namespace plumora {

// The sign-in page a guest is sent to before styling a nook (the account's).
class NookRegistrationGate
{
public:
    virtual ~NookRegistrationGate();
    virtual void presentRegistrationGate(const QString& message, bool revealMenu,
                                         bool dismissDesktopControls) = 0;
};

} // namespace plumora
