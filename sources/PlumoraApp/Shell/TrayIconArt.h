#pragma once

#include <QColor>
#include <QIcon>

class QPainter;

namespace plumora {

// The wisp face shown in the system tray with its status badge, rendered from the bundled SVG
// at the sizes trays ask for, so no icon-engine plugin is needed at run time. The badge is
// yellow while a reminder waits (the companion sleeps on it), green otherwise.
QIcon fablewispTrayIcon(bool isSleeping);

// The badge's colour.
QColor trayBadgeTint(bool isSleeping);
// Draws the badge in the lower-right corner of a square image `width` pixels wide.
void drawStatusBadge(QPainter& painter, double width, const QColor& tint);

} // namespace plumora
