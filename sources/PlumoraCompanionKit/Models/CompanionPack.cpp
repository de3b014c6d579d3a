#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraAppSupport/PathContainment.h"
#include "PlumoraCompanionKit/Models/CompanionPackError.h"
#include "PlumoraCompanionKit/Models/CompanionPackFiles.h"

namespace plumora {

namespace {
const QString kAccessoryCatalogFile = QStringLiteral("accessories.json");
} // namespace

CompanionPack::CompanionPack(CompanionPackManifest manifest, Source source, QUrl rootURL)
    : m_manifest(std::move(manifest)), m_source(source), m_rootURL(std::move(rootURL))
{
}

QString CompanionPack::rootPath() const
{
    return m_rootURL.toLocalFile();
}

std::optional<QString> CompanionPack::expressionAnimation(CompanionPackExpressionKey key) const
{
    if (!m_manifest.expressions)
        return std::nullopt;
    return m_manifest.expressions->animation(key);
}

bool CompanionPack::usesCanonicalSpinePipeline() const
{
    return m_manifest.authoring && m_manifest.authoring->isCanonicalSpine();
}

std::optional<QString> CompanionPack::resolveFile(const QString& relativePath) const
{
    return PathContainment::resolve(rootPath(), relativePath);
}

std::optional<QUrl> CompanionPack::previewImageURL() const
{
    const auto& rendering = m_manifest.rendering;
    if (!rendering || !rendering->spine || !rendering->spine->previewImageFile)
        return std::nullopt;
    const auto path = resolveFile(*rendering->spine->previewImageFile);
    if (!path)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

QUrl CompanionPack::accessoryCatalogURL() const
{
    return QUrl::fromLocalFile(rootPath() + QLatin1Char('/') + kAccessoryCatalogFile);
}

std::optional<CompanionAccessoryCatalog> CompanionPack::loadAccessoryCatalog() const
{
    if (!CompanionPackFiles::entryExists(accessoryCatalogURL().toLocalFile()))
        return std::nullopt;
    const QByteArray bytes = CompanionPackFiles::readDocument(rootPath(), kAccessoryCatalogFile);
    try {
        return CompanionAccessoryCatalog::decode(bytes);
    } catch (const JsonDecodeError& error) {
        throw CompanionPackError(CompanionPackError::Kind::malformed, accessoryCatalogURL().toLocalFile(),
                                 error.path(), error.reason());
    }
}

size_t qHash(const CompanionPack& pack, size_t seed)
{
    record::Hasher hasher(seed);
    hasher.add(pack.manifest());
    hasher.add(pack.source());
    hasher.add(pack.rootURL().toString());
    return hasher.value();
}

} // namespace plumora
