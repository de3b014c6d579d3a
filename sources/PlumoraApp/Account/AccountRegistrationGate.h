#pragma once

#include <QString>

#include <optional>

namespace plumora {

class AccessModel;
class AccountNotices;
class ProfileAuthController;
struct AccountConfiguration;
struct AccountPorts;

// Sends a guest to the sign-in page, in create-account mode when nothing was typed yet, and a
// blocked account to its profile card with the reason; an unlocked account is left alone.
class AccountRegistrationGate
{
public:
    // All outlive it.
    struct Parts
    {
        AccessModel& access;
        ProfileAuthController& profileAuth;
        const AccountConfiguration& configuration;
        const AccountPorts& ports;
        AccountNotices& notices;
    };
    explicit AccountRegistrationGate(const Parts& parts) : m_parts(parts) {}

    // `message` replaces the page's invitation; `revealMenu` brings the panel forward and
    // `dismissDesktopControls` closes the companion's action menu.
    void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                 bool dismissDesktopControls);

private:
    Parts m_parts;
};

} // namespace plumora
