#pragma once

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class PlumoraProfileAvatarFetch;

// Paints the round avatar: the gradient disc, the picture clipped to the circle (or the monogram
// while there is none, while it loads and when it fails), the white ring, and the hover sheen
// drawn with the screen blend. The picture is fetched through the QML engine's network access,
// bounded in size and, on the view clock, in time.
class PlumoraProfileAvatarDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor gradientStart READ gradientStart WRITE setGradientStart NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd WRITE setGradientEnd NOTIFY appearanceChanged)
    // One or two letters drawn when there is no picture.
    Q_PROPERTY(QString initials READ initials WRITE setInitials NOTIFY appearanceChanged)
    // The picture's address; https or a local file, anything else shows the monogram.
    Q_PROPERTY(QUrl pictureUrl READ pictureUrl WRITE setPictureUrl NOTIFY pictureUrlChanged)
    // The clock a fetch's deadline runs on; without one no picture is fetched.
    Q_PROPERTY(plumora::PlumoraViewClock* clock READ clock WRITE setClock NOTIFY clockChanged)
    // The picture arrived and is drawn.
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)
    // A picture is being fetched; the monogram shows meanwhile.
    Q_PROPERTY(bool pictureLoading READ pictureLoading NOTIFY pictureLoadingChanged)
    // The sweep's horizontal position as a multiple of the width, and its brightest opacity.
    Q_PROPERTY(double sheenOffset READ sheenOffset WRITE setSheenOffset NOTIFY appearanceChanged)
    Q_PROPERTY(double sheenOpacity READ sheenOpacity WRITE setSheenOpacity NOTIFY appearanceChanged)

public:
    explicit PlumoraProfileAvatarDisc(QQuickItem* parent = nullptr);
    ~PlumoraProfileAvatarDisc() override;

    void paint(QPainter* painter) override;

    QColor gradientStart() const { return m_gradientStart; }
    void setGradientStart(const QColor& colour);
    QColor gradientEnd() const { return m_gradientEnd; }
    void setGradientEnd(const QColor& colour);
    QString initials() const { return m_initials; }
    void setInitials(const QString& initials);
    QUrl pictureUrl() const { return m_pictureUrl; }
    void setPictureUrl(const QUrl& url);
    PlumoraViewClock* clock() const { return m_clock; }
    void setClock(PlumoraViewClock* clock);
    bool pictureShown() const { return !m_picture.isNull(); }
    bool pictureLoading() const { return m_fetch != nullptr; }
    double sheenOffset() const { return m_sheenOffset; }
    void setSheenOffset(double offset);
    double sheenOpacity() const { return m_sheenOpacity; }
    void setSheenOpacity(double opacity);

Q_SIGNALS:
    void appearanceChanged();
    void pictureUrlChanged();
    void clockChanged();
    void pictureShownChanged();
    void pictureLoadingChanged();

protected:
    void componentComplete() override;

private:
    void load();
    void setPicture(const QImage& picture);
    void finishLoad(const QImage& picture);
    void paintFace(QPainter* painter, const QRectF& disc) const;
    void paintSheen(QPainter* painter, const QRectF& disc) const;

    QColor m_gradientStart;
    QColor m_gradientEnd;
    QString m_initials;
    QUrl m_pictureUrl;
    QImage m_picture;
    double m_sheenOffset = -1.1;
    double m_sheenOpacity = 0;
    QPointer<PlumoraViewClock> m_clock;
    std::unique_ptr<PlumoraProfileAvatarFetch> m_fetch;
};

} // namespace plumora
