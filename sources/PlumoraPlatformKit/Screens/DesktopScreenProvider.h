#pragma once

#include "PlumoraAppSupport/CoalescedCall.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <memory>

class QScreen;

namespace plumora {

class X11Connection;

// Screens from Qt (QScreen geometry and connector name). Under Qt's xcb platform the visible
// frames come from the window manager's work area and the panels' struts, which Qt's own
// available geometry does not follow closely on every window manager or for every monitor.
// Desktop screens have no notch.
class DesktopScreenProvider final : public ScreenProvider
{
    Q_OBJECT

public:
    explicit DesktopScreenProvider(std::shared_ptr<X11Connection> x11, QObject* parent = nullptr);
    ~DesktopScreenProvider() override;

    QList<ScreenInfo> screens() const override { return m_screens; }

    // Laptop panels are connected as eDP, LVDS or DSI.
    static bool isBuiltInConnectorName(const QString& name);

private:
    void watchScreen(QScreen* screen);
    void handleEvent(const void* event);
    void scheduleRefresh();
    void refresh();

    std::shared_ptr<X11Connection> m_x11;
    bool m_useX11 = false;
    // The docks are read from the window tree, so windows coming and going on the root count.
    bool m_watchesWindowTree = false;
    CoalescedCall m_refreshCall{this, [this] { refresh(); }};
    QList<ScreenInfo> m_screens;
};

} // namespace plumora
