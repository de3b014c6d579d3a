#include "packgen/GagArt.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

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

QImage drawFireExplosionFrame(int index, int frameCount, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const double t = frameCount > 1 ? double(index) / (frameCount - 1) : 0;
    // Out fast, then a slow burn down.
    const double burst = 1 - std::pow(1 - std::min(1.0, t * 2.5), 3);
    const double heat = t < 0.35 ? 1 : std::max(0.0, 1 - (t - 0.35) / 0.65);
    const QPointF centre(size.width() / 2.0, size.height() * 0.58);
    const double reach = 0.55 * std::min(size.width(), size.height()) * (0.25 + 0.75 * burst);
    const auto ball = [&](QPointF at, double radius, double strength) {
        QRadialGradient gradient(at, radius);
        gradient.setColorAt(0, QColor::fromRgbF(1, 0.95f, 0.7f, float(strength)));
        gradient.setColorAt(0.35, QColor::fromRgbF(1, 0.62f, 0.1f, float(strength * 0.9)));
        gradient.setColorAt(0.7, QColor::fromRgbF(0.85f, 0.18f, 0.02f, float(strength * 0.6)));
        gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(at, radius, radius);
    };
    ball(centre, reach, heat);
    // Tongues of flame round the ball, each flickering and rising on its own.
    constexpr int tongues = 14;
    for (int i = 0; i < tongues; ++i) {
        const double angle = 2 * std::numbers::pi * i / tongues + 0.4 * std::sin(i * 1.7);
        const double flicker = 0.75 + 0.25 * std::sin(index * 0.9 + i * 2.3);
        const double distance = reach * (0.55 + 0.35 * burst) * flicker;
        const QPointF at =
            centre + QPointF(std::cos(angle) * distance, std::sin(angle) * distance * 0.8 - t * reach * 0.6);
        ball(at, reach * 0.42 * flicker, heat * 0.8);
    }
    return image;
}

} // namespace plumora::packgen
