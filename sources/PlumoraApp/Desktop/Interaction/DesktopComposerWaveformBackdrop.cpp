#include "PlumoraApp/Desktop/Interaction/DesktopComposerWaveformBackdrop.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraApp/Desktop/Interaction/DesktopComposerWaveformLook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace plumora {

DesktopComposerWaveformBackdrop::DesktopComposerWaveformBackdrop(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setImplicitHeight(DesktopComposerWaveformLook::bandHeight);
    setAntialiasing(true);
}

DesktopComposerWaveformBackdrop::~DesktopComposerWaveformBackdrop() = default;

void DesktopComposerWaveformBackdrop::setIsActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT inputsChanged();
    update();
}

void DesktopComposerWaveformBackdrop::setInputLevel(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    Q_EMIT inputsChanged();
    update();
}

void DesktopComposerWaveformBackdrop::setRequiresInputForMotion(bool needsInput)
{
    if (needsInput == m_requiresInput)
        return;
    m_requiresInput = needsInput;
    Q_EMIT inputsChanged();
    update();
}

void DesktopComposerWaveformBackdrop::setViewClock(PlumoraViewClock* clock)
{
    if (clock == m_viewClock)
        return;
    m_viewClock = clock;
    m_ticks.reset();
    syncTicking();
    Q_EMIT viewClockChanged();
}

void DesktopComposerWaveformBackdrop::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        syncTicking();
}

void DesktopComposerWaveformBackdrop::syncTicking()
{
    const bool shown = m_viewClock && isVisible() && window();
    if (!shown) {
        m_ticks.reset();
        return;
    }
    if (!m_ticks) {
        m_ticks = std::make_unique<ClockTimer>(m_viewClock->clock());
        m_ticks->startRepeating(seconds(1.0 / DesktopComposerWaveformLook::framesPerSecond),
                                [this] { update(); });
    }
}

void DesktopComposerWaveformBackdrop::paint(QPainter* painter)
{
    namespace Look = DesktopComposerWaveformLook;
    const QSizeF size(width(), height());
    if (size.isEmpty())
        return;
    const Look::Inputs inputs{m_active, m_level, m_requiresInput};
    const double t = Look::motionTime(inputs, m_viewClock ? m_viewClock->secondsSinceReference() : 0);

    QImage band(QSize(qCeil(size.width()), qCeil(size.height())), QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    {
        QPainter wave(&band);
        wave.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shading(QPointF(0, 0.55 * size.height()),
                                QPointF(size.width(), 0.82 * size.height()));
        const QColor stops[] = {PlumoraChrome::accentA(), PlumoraChrome::accentB(), PlumoraChrome::accentC(),
                                PlumoraChrome::warmTint(), PlumoraChrome::accentA()};
        for (int i = 0; i < 5; ++i)
            shading.setColorAt(i / 4.0, stops[i]);
        for (int layer = 0; layer < Look::layerCount; ++layer) {
            QPen pen(QBrush(shading), Look::lineWidth(layer), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            pen.setMiterLimit(10);
            wave.setPen(pen);
            wave.setOpacity(std::clamp(Look::layerOpacity(inputs, layer), 0.0, 1.0));
            wave.drawPolyline(Look::waveformPath(inputs, size, Look::layerPhase(layer, t), layer));
        }
        // Both ends fade out.
        wave.setOpacity(1);
        wave.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(QPointF(0, 0), QPointF(size.width(), 0));
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(0.08, Qt::black);
        fade.setColorAt(0.92, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        wave.fillRect(band.rect(), fade);
    }
    painter->drawImage(QPointF(0, 0), band);
}

} // namespace plumora
