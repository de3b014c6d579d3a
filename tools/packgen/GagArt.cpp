#include "packgen/GagArt.h"

#include <QPainter>

namespace plumora::packgen {

QImage drawJobChaseForm()
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Legs mid-stride below the sheet.
    painter.setPen(QPen(QColor(0x2a, 0x21, 0x40), 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(170, 150), QPointF(140, 194));
    painter.drawLine(QPointF(230, 150), QPointF(262, 194));

    // The sheet, slightly tilted forward as it runs.
    painter.translate(200, 82);
    painter.rotate(-6);
    const QRectF sheet(-80, -76, 160, 150);
    painter.setPen(QPen(QColor(0x3b, 0x2f, 0x52), 4));
    painter.setBrush(QColor(0xfb, 0xf8, 0xf0));
    painter.drawRoundedRect(sheet, 8, 8);

    // The heading, drawn as a bold bar: the generator draws no text, so packs come out the same
    // wherever they are built.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe0, 0x5a, 0x4f));
    painter.drawRoundedRect(QRectF(sheet.left() + 14, sheet.top() + 12, sheet.width() - 28, 14), 4, 4);

    // Ruled fields and tick boxes.
    painter.setPen(QPen(QColor(0x9a, 0x92, 0xb0), 3));
    for (int row = 0; row < 5; ++row) {
        const double y = sheet.top() + 50 + row * 18;
        painter.drawLine(QPointF(sheet.left() + 36, y), QPointF(sheet.right() - 14, y));
        painter.drawRect(QRectF(sheet.left() + 14, y - 10, 12, 12));
    }

    // Angry eyes on the header.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2a, 0x21, 0x40));
    painter.drawEllipse(QPointF(-30, -38), 7, 7);
    painter.drawEllipse(QPointF(30, -38), 7, 7);
    painter.setPen(QPen(QColor(0x2a, 0x21, 0x40), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-42, -50), QPointF(-20, -44));
    painter.drawLine(QPointF(42, -50), QPointF(20, -44));
    return image;
}

} // namespace plumora::packgen
