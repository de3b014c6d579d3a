#pragma once

#include <QQuickView>

namespace plumora {

// The frameless panel that drops down from the tray icon and hosts the menu.
class MenuPanelWindow : public QQuickView
{
    Q_OBJECT

public:
    // The panel's size until the menu reports its own.
    static constexpr QSize fallbackSize{448, 600};

    explicit MenuPanelWindow(QQmlEngine* engine);

    // Whether MenuPanelRoot.qml loaded.
    bool isRootLoaded() const { return m_rootLoaded; }

private:
    bool m_rootLoaded = false;
};

} // namespace plumora
