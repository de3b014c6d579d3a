#include "PlumoraApp/DesignSystem/SymbolImages.h"

#include "PlumoraApp/DesignSystem/DesignSystemLogging.h"

#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

#include <algorithm>

namespace plumora {

SymbolImages::SymbolImages(ResourceBundle bundle) : m_bundle(std::move(bundle)) {}

QUrl SymbolImages::source(const QString& name)
{
    const QString svg = QStringLiteral("svg");
    const QString symbols = QString::fromLatin1(folder);
    if (const auto url = m_bundle.url(name, svg, symbols))
        return *url;
    if (!m_unknown.contains(name)) {
        m_unknown.insert(name);
        qCWarning(lcDesignSystem) << "No glyph for symbol" << name << "- drawing the fallback";
    }
    return m_bundle.url(QString::fromLatin1(fallbackName), svg, symbols).value_or(QUrl());
}

SymbolImageProvider::SymbolImageProvider(ResourceBundle bundle)
    : QQuickImageProvider(QQuickImageProvider::Image), m_images(std::move(bundle))
{
}

QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor colour(slash < 0 ? QString() : QLatin1Char('#') + id.left(slash));
    const QString name = slash < 0 ? id : id.mid(slash + 1);
    QUrl file;
    {
        QMutexLocker lock(&m_mutex);
        file = m_images.source(name);
    }
    QImage image = draw(file.toLocalFile(), colour.isValid() ? colour : QColor(Qt::black), requestedSize);
    if (size)
        *size = image.size();
    return image;
}

QImage SymbolImageProvider::draw(const QString& path, const QColor& colour, QSize size)
{
    if (size.isEmpty())
        size = QSize(18, 18);
    QImage ink(size, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return ink;
    {
        QPainter painter(&ink);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    // The tinted symbol is a picture of its own: one painted on keeps its paint engine (tens of
    // kilobytes of rasteriser buffers) for as long as it lives, and the image cache keeps symbols
    // long after the views that showed them.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Glyphs are black ink with white details (an envelope's flap, a camera's lens): black keeps
    // its coverage in the tint, white becomes a hole. Tinting the white too would fill the
    // details in and leave a blank shape.
    const QRgb tint = colour.rgba();
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(from[x]);
            // Premultiplied, the grey level is lightness times coverage; the rest is ink.
            const int covered = alpha == 0 ? 0 : alpha - qGray(from[x]);
            const int drawn = std::clamp(covered * qAlpha(tint) / 255, 0, 255);
            line[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), drawn));
        }
    }
    return image;
}

SymbolImageSource::SymbolImageSource(QObject* parent) : QObject(parent) {}

SymbolImageSource* SymbolImageSource::create(QQmlEngine* engine, QJSEngine*)
{
    const QString provider = QString::fromLatin1(SymbolImageProvider::providerName);
    if (!engine->imageProvider(provider))
        engine->addImageProvider(provider, new SymbolImageProvider(PlumoraAppResourceBundle::bundle()));
    return new SymbolImageSource(nullptr);
}

QUrl SymbolImageSource::source(const QString& name, const QColor& colour) const
{
    if (name.isEmpty())
        return {};
    const QColor tint = colour.isValid() ? colour : QColor(Qt::black);
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QString::fromLatin1(SymbolImageProvider::providerName));
    url.setPath(QLatin1Char('/') + tint.name(QColor::HexArgb).mid(1) + QLatin1Char('/') + name);
    return url;
}

} // namespace plumora
