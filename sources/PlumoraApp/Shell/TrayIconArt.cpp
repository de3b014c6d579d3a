#include "PlumoraApp/Shell/TrayIconArt.h"

#include "PlumoraApp/Shell/ShellLogging.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace plumora {

QIcon fablewispTrayIcon()
{
    QSvgRenderer renderer(QStringLiteral(":/plumora/shell/fablewisp-tray.svg"));
    if (!renderer.isValid()) {
        qCWarning(lcShell) << "the tray icon artwork could not be read";
        return {};
    }
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace plumora
