#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLinesItem.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace plumora {

namespace {

QColor snapLineWhite(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

QColor snapLineTint(double red, double green, double blue, double opacity)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(std::clamp(opacity, 0.0, 1.0)));
}

void fillRoundedBar(QPainter& painter, const QRectF& rect, double radius, const QBrush& brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, brush);
}

QBrush horizontalRamp(const QRectF& rect, const std::vector<QColor>& stops)
{
    QLinearGradient gradient(rect.left(), 0, rect.right(), 0);
    for (std::size_t index = 0; index < stops.size(); ++index)
        gradient.setColorAt(double(index) / double(stops.size() - 1), stops[index]);
    return gradient;
}

QBrush radialRamp(const QPointF& centre, double radius, double inner, double middle)
{
    QRadialGradient gradient(centre, std::max(0.001, radius));
    gradient.setColorAt(0, snapLineWhite(inner));
    gradient.setColorAt(0.5, snapLineWhite(middle));
    gradient.setColorAt(1, snapLineWhite(0));
    return gradient;
}

void drawRefractedGlassLine(QPainter& painter, const SnapPlatformLineLook::Line& line)
{
    const double a = line.activeFraction;
    const double b = SnapPlatformLineLook::brightness(a, line.pulseGain);
    const double x0 = line.leadingX;
    const double w = line.width;
    const double cy = line.centerY;

    // Glow in three pieces; the ends at half strength.
    const double glow = 5 * a + 11;
    const std::array<std::pair<double, double>, 3> pieces = {{{0, 0.18}, {0.18, 0.82}, {0.82, 1}}};
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const QRectF rect(x0 + pieces[index].first * w, cy - glow / 2,
                          (pieces[index].second - pieces[index].first) * w, glow);
        const double share = index == 1 ? 1.0 : 0.5;
        fillRoundedBar(painter, rect, glow / 2,
                       radialRamp(rect.center(), glow, 0.42 * b * share, 0.16 * b * share));
    }
    // Core.
    const double core = 1.2 * a + 3;
    const QRectF coreRect(x0, cy - core / 2, w, core);
    fillRoundedBar(
        painter, coreRect, core / 2,
        horizontalRamp(coreRect, {snapLineWhite(0), snapLineWhite(0.7 * b), snapLineWhite(0.95 * b),
                                  snapLineWhite(0.7 * b), snapLineWhite(0)}));
    // Glints, tapering near the ends.
    for (const double f : line.glintFractions) {
        const double taper = f < 0.18 ? f / 0.18 : (f > 0.82 ? (1 - f) / 0.18 : 1);
        const double radius = 12 * a + 28;
        const QPointF centre(x0 + f * w, cy);
        const double peak = (0.45 * a + 0.5) * b * taper;
        QPainterPath ellipse;
        ellipse.addEllipse(centre, radius, (core + 2) / 2);
        painter.fillPath(ellipse, radialRamp(centre, radius, peak, 0.4 * peak));
    }
    // Specular line on active lines only.
    if (a > 0.05) {
        const QRectF rect(x0, cy - 0.6, w, 1.2);
        fillRoundedBar(painter, rect, 0.6,
                       horizontalRamp(rect, {snapLineWhite(0), snapLineWhite(std::min(1.0, 1.5 * b) * a),
                                             snapLineWhite(0)}));
    }
    // Cool tint above, warm tint below.
    const double k = 0.22 * a + 0.3 * b;
    const QRectF upper(x0, cy - 0.65 * core - 0.6, w, 1.2);
    fillRoundedBar(painter, upper, 0.6,
                   horizontalRamp(upper, {snapLineTint(0.55, 0.85, 1.0, 0), snapLineTint(0.55, 0.85, 1.0, k),
                                          snapLineTint(0.55, 0.85, 1.0, 0)}));
    const QRectF lower(x0, cy + 0.65 * core - 0.6, w, 1.2);
    fillRoundedBar(
        painter, lower, 0.6,
        horizontalRamp(lower, {snapLineTint(1.0, 0.78, 0.55, 0), snapLineTint(1.0, 0.78, 0.55, 0.9 * k),
                               snapLineTint(1.0, 0.78, 0.55, 0)}));
}

} // namespace

SnapPlatformLinesItem::SnapPlatformLinesItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

SnapPlatformLinesItem::~SnapPlatformLinesItem() = default;

void SnapPlatformLinesItem::setStage(DesktopStageModel* stage)
{
    if (m_stage == stage)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_stage = stage;
    if (stage) {
        m_lastActiveID = stage->desktopActiveSnapPreviewPlatformID();
        m_connections << connect(stage, &DesktopStageModel::desktopActiveSnapPreviewPlatformIDChanged, this,
                                 &SnapPlatformLinesItem::previewChanged);
        m_connections << connect(stage, &DesktopStageModel::desktopWalkablePlatformsChanged, this,
                                 [this] { update(); });
        m_connections << connect(stage, &DesktopStageModel::desktopIsDraggingChanged, this,
                                 [this] { update(); });
    }
    Q_EMIT stageChanged();
    update();
}

void SnapPlatformLinesItem::setAvatarSize(const QSizeF& size)
{
    if (m_avatarSize == size)
        return;
    m_avatarSize = size;
    Q_EMIT avatarSizeChanged();
    update();
}

void SnapPlatformLinesItem::setTime(double time)
{
    if (m_time == time)
        return;
    m_time = time;
    Q_EMIT timeChanged();
    if (m_stage && m_stage->desktopIsDragging())
        update();
}

void SnapPlatformLinesItem::previewChanged()
{
    const auto next = m_stage ? m_stage->desktopActiveSnapPreviewPlatformID() : std::nullopt;
    SnapPlatformLineLook::recordPreviewChange(m_changes, m_lastActiveID, next, m_time);
    m_lastActiveID = next;
    update();
}

std::vector<SnapPlatformLineLook::Line> SnapPlatformLinesItem::currentLines() const
{
    if (!m_stage || !m_stage->desktopIsDragging())
        return {};
    return SnapPlatformLineLook::lines(m_stage->desktopWalkablePlatforms(),
                                       m_stage->desktopActiveSnapPreviewPlatformID(), m_changes, m_time,
                                       size(), m_avatarSize);
}

void SnapPlatformLinesItem::paint(QPainter* painter)
{
    const auto lines = currentLines();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto& line : lines)
        drawRefractedGlassLine(*painter, line);
    if (m_drawnLineCount != int(lines.size())) {
        m_drawnLineCount = int(lines.size());
        Q_EMIT drawnLineCountChanged();
    }
}

} // namespace plumora
