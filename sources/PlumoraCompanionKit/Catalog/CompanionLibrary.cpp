#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"

#include "PlumoraCompanionKit/Catalog/BundledPackFolder.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCompanionKit/CompanionKitLogging.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace plumora {

namespace {
template <typename Section>
void fillSection(std::optional<Section>& winner, const std::optional<Section>& fallback)
{
    if (!winner)
        winner = fallback;
}
} // namespace

CompanionLibraryError::CompanionLibraryError(QString folder, const std::string& reason)
    : IoError(folder, folder + QStringLiteral(": ") + QString::fromStdString(reason))
{
}

CompanionLibrary::CompanionLibrary(const AppPaths& paths)
    : m_searchedResources(paths.resourceFallbacks()),
      m_dropInFolder(paths.applicationSupport() + QLatin1Char('/') + companionPackCatalogName),
      m_manifests(paths.caches() + QStringLiteral("/pack-manifests"))
{
    m_bundledFolder = bundledPackFolderIn(m_searchedResources);
}

CompanionLibrary::CompanionLibrary(QString bundledPackFolder, QString dropInPackFolder)
    : m_bundledFolder(std::move(bundledPackFolder)), m_dropInFolder(std::move(dropInPackFolder))
{
}

QString CompanionLibrary::ensureDropInPackFolderExists() const
{
    if (!QDir().mkpath(m_dropInFolder) || !QFileInfo(m_dropInFolder).isDir())
        throw CompanionLibraryError(m_dropInFolder, "cannot create the pack folder");
    return m_dropInFolder;
}

QString CompanionLibrary::ensureAuthoringPackFolderExists() const
{
    return ensureDropInPackFolderExists();
}

std::vector<CompanionPack> CompanionLibrary::loadPacks() const
{
    return loadPacksReportingSkipped().packs;
}

CompanionPackLoadResult CompanionLibrary::loadPacksReportingSkipped() const
{
    ensureDropInPackFolderExists();
    // The drop-in folder first: its copy of a pack wins over the one in the resources.
    CompanionPackLoadResult dropIn;
    CompanionPackFolderReader(m_dropInFolder, CompanionPackSource::applicationSupport, m_manifests)
        .read(dropIn);
    CompanionPackLoadResult bundled;
    if (m_bundledFolder) {
        CompanionPackFolderReader(*m_bundledFolder, CompanionPackSource::bundled, m_manifests).read(bundled);
    } else {
        // A trimmed or broken install loses its bundled packs, never the drop-in ones.
        const QString searched = m_searchedResources.join(QStringLiteral(", "));
        bundled.skipped.push_back({.folder = m_searchedResources.value(0),
                                   .source = CompanionPackSource::bundled,
                                   .reason = "no " + companionPackCatalogName.toStdString() + " folder in " +
                                             searched.toStdString(),
                                   .kind = std::nullopt,
                                   .catalogMissing = true});
        qCWarning(lcPacks).noquote() << "no bundled companion packs: no" << companionPackCatalogName
                                     << "folder in" << searched;
    }

    CompanionPackLoadResult result;
    result.skipped = std::move(dropIn.skipped);
    result.skipped.insert(result.skipped.end(), bundled.skipped.begin(), bundled.skipped.end());
    result.packs = resolveDuplicatePacks({dropIn.packs, bundled.packs}, result.skipped);
    sortByDisplayName(result.packs);
    qCDebug(lcPacks) << "loaded" << result.packs.size() << "companion packs," << result.skipped.size()
                     << "skipped";
    return result;
}

std::vector<CompanionPack>
CompanionLibrary::resolveDuplicatePacks(const std::vector<std::vector<CompanionPack>>& groups,
                                        std::vector<CompanionPackSkip>& declined)
{
    std::vector<CompanionPack> resolved;
    QHash<QString, std::size_t> indexByID;
    for (const auto& group : groups) {
        for (const auto& pack : group) {
            const auto found = indexByID.constFind(pack.id());
            if (found == indexByID.constEnd()) {
                indexByID.insert(pack.id(), resolved.size());
                resolved.push_back(pack);
                continue;
            }
            CompanionPack& winner = resolved[*found];
            CompanionPack joined = mergingFallback(winner, pack);
            // A section borrowed from the other copy is read from the winner's folder, where its
            // file names have not been checked yet. When one leads out of it, the winner stays as
            // it was: both copies are sound on their own, only the join is not.
            if (auto error = CompanionPackFolderReader::findFileOutsidePack(joined)) {
                const QString winnerFolder = winner.rootURL().toLocalFile();
                CompanionPackSkip skipped{
                    pack.rootURL().toLocalFile(), pack.source(),
                    "not joined with " + winnerFolder.toStdString() + ": " + error->what(), error->kind()};
                qCWarning(lcPacks).noquote() << "not joining companion pack" << skipped.folder << "-"
                                             << QString::fromStdString(skipped.reason);
                declined.push_back(std::move(skipped));
                continue;
            }
            winner = std::move(joined);
        }
    }
    return resolved;
}

CompanionPack CompanionLibrary::mergingFallback(const CompanionPack& winner, const CompanionPack& fallback)
{
    CompanionPackManifest merged = winner.manifest();
    const CompanionPackManifest& other = fallback.manifest();
    // Sections are taken whole, never member by member: a section is written as one piece.
    fillSection(merged.authoring, other.authoring);
    fillSection(merged.legacy, other.legacy);
    fillSection(merged.rendering, other.rendering);
    fillSection(merged.display, other.display);
    fillSection(merged.animations, other.animations);
    fillSection(merged.mixing, other.mixing);
    fillSection(merged.expressions, other.expressions);
    fillSection(merged.mouth, other.mouth);
    if (merged.service && other.service)
        merged.service = merged.service->mergingFallback(*other.service);
    else
        fillSection(merged.service, other.service);
    // Framing and notch animations tune the winner's own figure, so they are never borrowed.
    return CompanionPack(std::move(merged), winner.source(), winner.rootURL());
}

void CompanionLibrary::sortByDisplayName(std::vector<CompanionPack>& packs)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(packs.begin(), packs.end(), [&](const CompanionPack& a, const CompanionPack& b) {
        return collator.compare(a.displayName(), b.displayName()) < 0;
    });
}

} // namespace plumora
