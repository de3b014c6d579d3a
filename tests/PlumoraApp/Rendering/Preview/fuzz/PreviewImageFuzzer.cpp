// Any bytes as the still picture a pack ships, read as the preview loader reads it (a PNG by
// name, whatever the bytes are). A picture that loads encodes as PNG and reads back at the same
// size, unless PNG cannot hold its size; one that does not load gives a null image.

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

using namespace plumora;

PLUMORA_FUZZ_TARGET(PreviewImageFuzzer)
{
    testing::ensureFuzzApplication();
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("preview.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    const QImage image =
        CompanionPreviewAssetLoader::loadImage(std::optional<QUrl>(QUrl::fromLocalFile(path)));
    if (image.isNull())
        return 0;
    const std::optional<QByteArray> png = CompanionPreviewAssetLoader::pngData(image);
    // PNG writers refuse a side beyond a million pixels, which other formats can claim.
    constexpr int longestPngSide = 1000000;
    if (!png) {
        if (std::max(image.width(), image.height()) <= longestPngSide)
            std::abort();
        return 0;
    }
    if (QImage::fromData(*png, "PNG").size() != image.size())
        std::abort();
    return 0;
}
