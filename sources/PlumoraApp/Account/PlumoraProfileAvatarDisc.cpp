#include "PlumoraApp/Account/PlumoraProfileAvatarDisc.h"

#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/Account/PlumoraProfileAvatarFetch.h"
#include "PlumoraApp/DesignSystem/PlumoraTypography.h"
#include "PlumoraAppSupport/Published.h"

#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

namespace plumora {

PlumoraProfileAvatarDisc::PlumoraProfileAvatarDisc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PlumoraProfileAvatarDisc::appearanceChanged, this, [this] { update(); });
}

PlumoraProfileAvatarDisc::~PlumoraProfileAvatarDisc() = default;

void PlumoraProfileAvatarDisc::setGradientStart(const QColor& colour)
{
    if (published::assignValue(m_gradientStart, colour))
        Q_EMIT appearanceChanged();
}

void PlumoraProfileAvatarDisc::setGradientEnd(const QColor& colour)
{
    if (published::assignValue(m_gradientEnd, colour))
        Q_EMIT appearanceChanged();
}

void PlumoraProfileAvatarDisc::setInitials(const QString& initials)
{
    if (published::assignValue(m_initials, initials))
        Q_EMIT appearanceChanged();
}

void PlumoraProfileAvatarDisc::setSheenOffset(double offset)
{
    if (published::assignValue(m_sheenOffset, offset))
        Q_EMIT appearanceChanged();
}

void PlumoraProfileAvatarDisc::setSheenOpacity(double opacity)
{
    if (published::assignValue(m_sheenOpacity, opacity))
        Q_EMIT appearanceChanged();
}

void PlumoraProfileAvatarDisc::setPictureUrl(const QUrl& url)
{
    if (!published::assignValue(m_pictureUrl, url))
        return;
    Q_EMIT pictureUrlChanged();
    if (isComponentComplete())
        load();
}

void PlumoraProfileAvatarDisc::setClock(PlumoraViewClock* clock)
{
    if (clock == m_clock)
        return;
    m_clock = clock;
    Q_EMIT clockChanged();
    if (isComponentComplete())
        load();
}

void PlumoraProfileAvatarDisc::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

// A new address drops the old picture at once: the monogram shows until the new one arrives.
void PlumoraProfileAvatarDisc::load()
{
    const bool wasLoading = pictureLoading();
    m_fetch.reset();
    setPicture({});
    QQmlEngine* engine = qmlEngine(this);
    QNetworkAccessManager* network = engine ? engine->networkAccessManager() : nullptr;
    if (!PlumoraProfileAvatar::isLoadablePictureURL(m_pictureUrl) || !network || !m_clock) {
        if (wasLoading)
            Q_EMIT pictureLoadingChanged();
        return;
    }
    m_fetch = std::make_unique<PlumoraProfileAvatarFetch>(PlumoraProfileAvatarFetch::Parts{
        .network = *network, .clock = m_clock->clock(), .url = m_pictureUrl});
    connect(m_fetch.get(), &PlumoraProfileAvatarFetch::finished, this, &PlumoraProfileAvatarDisc::finishLoad);
    if (!wasLoading)
        Q_EMIT pictureLoadingChanged();
}

// A failed, oversized, late or unreadable picture leaves the monogram in place.
void PlumoraProfileAvatarDisc::finishLoad(const QImage& picture)
{
    // Deleted later: the fetch is still signalling.
    m_fetch.release()->deleteLater();
    setPicture(picture);
    Q_EMIT pictureLoadingChanged();
}

void PlumoraProfileAvatarDisc::setPicture(const QImage& picture)
{
    const bool wasShown = pictureShown();
    m_picture = picture;
    update();
    if (wasShown != pictureShown())
        Q_EMIT pictureShownChanged();
}

void PlumoraProfileAvatarDisc::paint(QPainter* painter)
{
    const QRectF disc(0, 0, width(), height());
    if (disc.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(disc);

    QLinearGradient fill(disc.topLeft(), disc.bottomRight());
    fill.setColorAt(0, m_gradientStart);
    fill.setColorAt(1, m_gradientEnd);
    painter->fillPath(circle, fill);

    painter->save();
    painter->setClipPath(circle);
    paintFace(painter, disc);
    paintSheen(painter, disc);
    painter->restore();

    const double ring = PlumoraProfileAvatar::ringWidth(std::min(disc.width(), disc.height()));
    painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.8f), ring));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(disc.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

void PlumoraProfileAvatarDisc::paintFace(QPainter* painter, const QRectF& disc) const
{
    if (!m_picture.isNull()) {
        // Fill the square keeping the aspect ratio; the circle clips what overflows.
        QSizeF drawn = QSizeF(m_picture.size()).scaled(disc.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(0, 0), drawn);
        target.moveCenter(disc.center());
        painter->drawImage(target, m_picture);
        return;
    }
    const double side = std::min(disc.width(), disc.height());
    QFont font = PlumoraTypography::rounded(PlumoraProfileAvatar::monogramPointSize(side), QFont::Bold);
    painter->setFont(font);
    painter->setPen(QColor::fromRgbF(1, 1, 1, 0.98f));
    painter->drawText(disc, Qt::AlignCenter, m_initials);
}

void PlumoraProfileAvatarDisc::paintSheen(QPainter* painter, const QRectF& disc) const
{
    if (m_sheenOpacity <= 0)
        return;
    const double w = disc.width();
    const double h = disc.height();
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Screen);
    painter->translate(disc.center().x() + w * m_sheenOffset, disc.center().y());
    painter->rotate(-22);
    const QRectF band(-0.35 * w, -h / 2, 0.7 * w, h);
    QLinearGradient sweep(band.topLeft(), band.bottomLeft());
    sweep.setColorAt(0, Qt::transparent);
    sweep.setColorAt(1.0 / 3, QColor::fromRgbF(1, 1, 1, 0));
    sweep.setColorAt(2.0 / 3, QColor::fromRgbF(1, 1, 1, float(std::min(m_sheenOpacity, 1.0))));
    sweep.setColorAt(1, Qt::transparent);
    painter->fillRect(band, sweep);
    painter->restore();
}

} // namespace plumora
