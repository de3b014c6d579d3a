#include "PlumoraApp/Shell/MenuPanelWindow.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/ShellQml.h"
#include "PlumoraApp/Shell/TransparentWindowFormat.h"

#include <QQuickItem>

namespace plumora {

MenuPanelWindow::MenuPanelWindow(QQmlEngine* engine, const MenuPanelParts& parts)
    : QQuickView(engine, nullptr), m_parts(parts)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setTitle(QStringLiteral("Fablewisp"));
    useTransparentBackground(*this);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(fallbackSize);
}

bool MenuPanelWindow::loadRoot()
{
    if (!m_rootLoadTried) {
        m_rootLoadTried = true;
        m_rootLoaded = loadQuickView(*this, shellQmlUrl(u"MenuPanelRoot"));
        QQuickItem* root = rootObject();
        if (root && !root->setProperty("parts", QVariant::fromValue(m_parts)))
            qCWarning(lcShell) << "the menu panel's root takes no parts";
    }
    return m_rootLoaded;
}

} // namespace plumora
