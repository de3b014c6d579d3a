#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>

namespace plumora::CompanionPreviewAssetLoader {

namespace {

Q_LOGGING_CATEGORY(lcPreviewAsset, "plumora.rendering.preview")

} // namespace

QImage loadImage(const CompanionPack* pack)
{
    if (!pack)
        return {};
    return loadImage(pack->previewImageURL());
}

QImage loadImage(const std::optional<QUrl>& url)
{
    if (!url)
        return {};
    if (!url->isLocalFile()) {
        qCWarning(lcPreviewAsset) << "Preview image is not a local file:" << url->toString();
        return {};
    }
    QImageReader reader(url->toLocalFile());
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcPreviewAsset) << "Preview image" << url->toLocalFile()
                                  << "could not be read:" << reader.errorString();
        return {};
    }
    // One pixel is one point, whatever density the file records.
    image.setDevicePixelRatio(1);
    return image;
}

std::optional<QByteArray> pngData(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        qCWarning(lcPreviewAsset) << "PNG encoding failed:" << writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace plumora::CompanionPreviewAssetLoader
