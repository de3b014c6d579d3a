#include "PreviewFixtures.h"

#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace plumora::testing {

CompanionPack copiedPack(const QString& from, const QString& to)
{
    const QDir source(from);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
    return CompanionPackFolderReader::readPack(to, CompanionPackSource::bundled);
}

QString pebbleFolder()
{
    return buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble"));
}

QString rigFolder()
{
    return fixturePath(QStringLiteral("scenes/rig"));
}

CompanionPack packWithoutSkeleton(const CompanionPack& pack, const std::optional<QString>& previewFile)
{
    CompanionPackManifest manifest = pack.manifest();
    manifest.rendering->spine->skeletonFile = QStringLiteral("missing.json");
    manifest.rendering->spine->previewImageFile = previewFile;
    return CompanionPack(manifest, pack.source(), pack.rootURL());
}

qsizetype visiblePixelCount(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qsizetype count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(row[x]) > 0 ? 1 : 0;
    }
    return count;
}

} // namespace plumora::testing
