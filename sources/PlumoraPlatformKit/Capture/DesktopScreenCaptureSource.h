#pragma once

#include "PlumoraPlatformKit/Capture/ScreenCaptureSource.h"

#include <memory>

namespace plumora {

class X11Connection;

// Screen pixels from the X server. Screens are Qt's (names, frames in points, pixel ratio);
// windows are the top-level windows with whose program they belong to. A picture without
// windows to leave out is one grab of the root window (through shared memory when the server
// offers MIT-SHM); one that leaves windows out is composed from the other windows' own pixmaps
// (XComposite), which the source keeps redirected from its first use so they stay whole.
class DesktopScreenCaptureSource final : public ScreenCaptureSource
{
    Q_OBJECT

public:
    explicit DesktopScreenCaptureSource(std::shared_ptr<X11Connection> x11, QObject* parent = nullptr);
    ~DesktopScreenCaptureSource() override;

    QCoro::Task<ShareableScreenContent> shareableContent() override;
    QCoro::Task<QImage> screenshot(ScreenshotRequest request) override;

private:
    QImage grabRoot(const QRect& pixels);
    QImage compose(const QRect& pixels, const std::vector<std::uint32_t>& excluded);
    void redirectWindows();

    std::shared_ptr<X11Connection> m_x11;
    bool m_redirected = false;
    bool m_sharedMemory = false;
};

} // namespace plumora
