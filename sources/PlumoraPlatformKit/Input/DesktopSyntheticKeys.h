#pragma once

#include "PlumoraPlatformKit/Input/SyntheticKeys.h"

#include <memory>

namespace plumora {

class X11Connection;

// Key presses through the X server's XTest extension. The release carries the server-side
// delay, so nothing here sleeps.
class DesktopSyntheticKeys final : public SyntheticKeys
{
public:
    explicit DesktopSyntheticKeys(std::shared_ptr<X11Connection> x11);

    bool pressReturn() override;

private:
    std::shared_ptr<X11Connection> m_x11;
};

} // namespace plumora
