#include "PlumoraApp/Rendering/Preview/CompanionPackPreviewExporter.h"

#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"

#include <QDir>
#include <QFileInfo>

namespace plumora {

namespace {

QString exportErrorDescription(CompanionPreviewExportError::Kind kind, const QString& name)
{
    switch (kind) {
    case CompanionPreviewExportError::Kind::unavailable:
        return QStringLiteral("No preview image could be produced for ") + name + QStringLiteral(".");
    case CompanionPreviewExportError::Kind::compatibilityFallbackUsed:
        return QStringLiteral("Normalized Spine preview rendering failed for ") + name +
               QStringLiteral("; only the compatibility preview was available.");
    case CompanionPreviewExportError::Kind::pngEncodingFailed:
        return QStringLiteral("Failed to encode preview PNG data for ") + name + QStringLiteral(".");
    }
    return {};
}

// The target inside the pack folder, or IoError.
QString exportTargetInPack(const CompanionPack& pack, const QString& relativePath)
{
    const std::optional<QString> target = pack.resolveFile(relativePath);
    if (!target ||
        QFileInfo(*target).absoluteFilePath() == QFileInfo(pack.rootURL().toLocalFile()).absoluteFilePath())
        throw IoError(
            relativePath,
            QStringLiteral("The preview path %1 leaves the folder of pack %2.").arg(relativePath, pack.id()));
    return *target;
}

// The PNG of a genuine scene render, or the export error for `name`.
QByteArray exportablePng(const CompanionPreviewSnapshot& snapshot, const QString& name)
{
    using Kind = CompanionPreviewExportError::Kind;
    if (snapshot.image.isNull())
        throw CompanionPreviewExportError(Kind::unavailable, name);
    if (snapshot.source != CompanionPreviewSnapshotSource::normalizedScene)
        throw CompanionPreviewExportError(Kind::compatibilityFallbackUsed, name);
    std::optional<QByteArray> png = CompanionPreviewAssetLoader::pngData(snapshot.image);
    if (!png)
        throw CompanionPreviewExportError(Kind::pngEncodingFailed, name);
    return std::move(*png);
}

// Creates the file's folder and replaces the file atomically: a failed write leaves any earlier
// file as it was.
void writeExportedFile(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(folder, QStringLiteral("Could not create the folder %1.").arg(folder));
    if (const std::optional<IoError> failure = writeFileAtomically(path, bytes))
        throw IoError(
            path,
            QStringLiteral("Could not write %1: %2").arg(path, QString::fromStdString(failure->what())));
}

} // namespace

CompanionPreviewExportError::CompanionPreviewExportError(Kind kind, QString name)
    : PlumoraError(exportErrorDescription(kind, name).toStdString()), m_kind(kind), m_name(std::move(name))
{
}

QString CompanionPreviewExportError::description() const
{
    return exportErrorDescription(m_kind, m_name);
}

namespace CompanionPackPreviewExporter {

CompanionPreviewSnapshot renderPreview(const CompanionPack& pack, const CompanionPreviewStyle& style,
                                       const NativeSpineSemanticCatalogBuilder& semantics)
{
    return CompanionPreviewRenderer::render(pack, style, semantics);
}

QUrl writeNormalizedPreview(const CompanionPack& pack, const QString& relativePath,
                            const CompanionPreviewStyle& style,
                            const NativeSpineSemanticCatalogBuilder& semantics)
{
    const QString target = exportTargetInPack(pack, relativePath);
    const QByteArray png = exportablePng(renderPreview(pack, style, semantics), pack.id());
    writeExportedFile(target, png);
    return QUrl::fromLocalFile(target);
}

CompanionPackManifest refreshedManifest(const CompanionPack& pack, const QString& previewFile)
{
    CompanionPackManifest manifest = pack.manifest();
    if (manifest.rendering && manifest.rendering->spine) {
        manifest.rendering->spine->previewImageFile = previewFile;
        manifest.rendering->spine->previewRegionName.reset();
    }
    return manifest;
}

CompanionPreviewSnapshot renderAccessoryPreview(const CompanionPack& pack, const QStringList& skinReferences,
                                                const QSet<QString>& suppressedSlots,
                                                const CompanionPreviewStyle& style,
                                                const NativeSpineSemanticCatalogBuilder& semantics)
{
    std::shared_ptr<NativeSpineScene> scene;
    try {
        scene = NativeSpineScene::load(pack, semantics);
    } catch (const std::exception&) {
        scene = nullptr;
    }
    if (!scene)
        return {};
    // Held, so the skins are combined now rather than on the next frame; the scene leaves equal
    // skins alone.
    skeletal::NativeSpineRuntimeGate::withLock(
        [&] { scene->applyEquippedAccessorySkins(skinReferences, suppressedSlots); });
    QImage image = CompanionPreviewRenderer::snapshotWithReferenceFallback(
        *scene, pack, CompanionPreviewRenderer::makeRenderPlan(pack, style), style);
    if (image.isNull())
        return {};
    return {std::move(image), CompanionPreviewSnapshotSource::normalizedScene};
}

QUrl writeAccessoryPreview(const CompanionPack& pack, const QString& accessoryID, const QString& variationID,
                           const QStringList& skinReferences, const QSet<QString>& suppressedSlots,
                           const CompanionPreviewStyle& style,
                           const NativeSpineSemanticCatalogBuilder& semantics)
{
    const QString fileName = accessoryID + QStringLiteral("--") + variationID + QStringLiteral(".png");
    // One file directly in the icons folder: ids come from catalogs anyone can write.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0)))
        throw IoError(fileName,
                      QStringLiteral("The accessory icon name %1 is not a plain file name.").arg(fileName));
    const QString target =
        exportTargetInPack(pack, QLatin1String(accessoryIconsFolder) + QLatin1Char('/') + fileName);
    const QString name = QStringList{pack.id(), accessoryID, variationID}.join(QLatin1Char(':'));
    const QByteArray png =
        exportablePng(renderAccessoryPreview(pack, skinReferences, suppressedSlots, style, semantics), name);
    writeExportedFile(target, png);
    return QUrl::fromLocalFile(target);
}

} // namespace CompanionPackPreviewExporter

} // namespace plumora
