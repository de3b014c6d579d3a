#pragma once

#include <QQuickView>

namespace plumora {

// The borderless, transparent window over the whole screen that hosts the desktop stage. It
// stays above other windows, is left out of the taskbar and pager, and lets every click through
// to the windows below.
class DesktopOverlayWindow : public QQuickView
{
    Q_OBJECT

public:
    explicit DesktopOverlayWindow(QQmlEngine* engine);

    // Moves and resizes the window onto `screenGeometry`; nothing happens when it is there already.
    void cover(const QRect& screenGeometry);

    // Whether OverlayRoot.qml loaded.
    bool isRootLoaded() const { return m_rootLoaded; }

private:
    bool m_rootLoaded = false;
};

} // namespace plumora
