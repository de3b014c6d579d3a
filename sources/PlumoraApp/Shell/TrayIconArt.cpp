#include "PlumoraApp/Shell/TrayIconArt.h"

#include "PlumoraApp/Shell/ShellLogging.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>

namespace plumora {

QColor trayBadgeTint(bool isSleeping)
{
    return isSleeping ? QColor(0xff, 0xcc, 0x00) : QColor(0x34, 0xc7, 0x59);
}

void drawStatusBadge(QPainter& painter, double width, const QColor& tint)
{
    const double inset = std::max(0.05 * width, 1.2);
    const double diameter = std::max(0.24 * width, 6.2);
    const QRectF badge(width - diameter - inset, width - diameter - inset, diameter, diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(badge);

    const double ringInset = std::max(0.08 * diameter, 0.45);
    QColor ring(Qt::white);
    ring.setAlphaF(0.98F);
    QPen pen(ring);
    pen.setWidthF(std::max(0.14 * diameter, 0.9));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(badge.adjusted(ringInset, ringInset, -ringInset, -ringInset));
    painter.restore();
}

QIcon fablewispTrayIcon(bool isSleeping)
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
        drawStatusBadge(painter, size, trayBadgeTint(isSleeping));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace plumora
