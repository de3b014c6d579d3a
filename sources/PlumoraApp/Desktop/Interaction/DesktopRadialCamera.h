#pragma once

#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The camera the radial menu's camera button opens.
class DesktopRadialCamera
{
public:
    virtual void openFromRadialMenu() = 0;

protected:
    ~DesktopRadialCamera() = default;
};

// The camera as the radial controls hold it from their construction on. The camera is built after
// the desktop interaction and from it: the interaction's composition makes the relay first, and the
// camera's composition joins its framing for its lifetime (Joined). While nothing is joined there
// is no camera: the button is not offered and a press reaches nothing. Main thread.
class DesktopRadialCameraRelay final : public DesktopRadialCamera, public JoinedRelay<DesktopRadialCamera>
{
public:
    // Whether a camera has joined.
    bool available() const { return joined() != nullptr; }
    void openFromRadialMenu() override;
};

} // namespace plumora
