#pragma once

#include "PlumoraApp/Shell/MenuPanelParts.h"

#include <QQuickView>

namespace plumora {

// The frameless panel that drops down from the tray icon and hosts the menu. Its view tree is
// built on first use rather than with the window: most launches never open the panel before
// the companion is on screen, and building it costs as much as loading a figure.
class MenuPanelWindow : public QQuickView
{
    Q_OBJECT

public:
    // The panel's size until the menu reports its own.
    static constexpr QSize fallbackSize{448, 600};

    // `parts`: what the root builds its surface over, handed on when it loads.
    MenuPanelWindow(QQmlEngine* engine, const MenuPanelParts& parts);

    // Loads MenuPanelRoot.qml the first time and hands it the parts; later calls do nothing.
    // Whether it loaded.
    bool loadRoot();
    // Whether MenuPanelRoot.qml loaded.
    bool isRootLoaded() const { return m_rootLoaded; }

private:
    const MenuPanelParts m_parts;
    bool m_rootLoadTried = false;
    bool m_rootLoaded = false;
};

} // namespace plumora
