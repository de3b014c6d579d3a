#pragma once

#include "PlumoraPlatformKit/Tray/TrayHost.h"

namespace plumora {

// A tray host a test switches; present from the start, as on the desktops the other tests model.
class SimTrayHost final : public TrayHost
{
    Q_OBJECT

public:
    using TrayHost::TrayHost;

    std::optional<bool> trayHostPresent() const override { return m_present; }
    // Unset: the desktop has not answered yet.
    void setTrayHostPresent(std::optional<bool> present)
    {
        if (present == m_present)
            return;
        m_present = present;
        Q_EMIT trayHostPresentChanged();
    }

private:
    std::optional<bool> m_present = true;
};

} // namespace plumora
