#pragma once

#include "PlumoraCompanionKit/Catalog/CompanionLibrary.h"
#include "PlumoraCompanionKit/Catalog/CompanionManifestCache.h"

namespace plumora {

// Reads one catalog folder: every visible sub-folder with "manifest.json" becomes a pack, in the
// order of the folder names. Anything wrong with one pack skips that pack only.
class CompanionPackFolderReader
{
public:
    // `manifests` keeps the parsed manifests between launches; it outlives the reader.
    CompanionPackFolderReader(QString folder, CompanionPackSource source,
                              const CompanionManifestCache& manifests);

    // A missing folder holds no packs; one that exists but cannot be listed is recorded as
    // skipped, with the reason.
    void read(CompanionPackLoadResult& into) const;

    // The pack in one folder, or the reason it cannot be used (CompanionPackError).
    static CompanionPack readPack(const QString& packFolder, CompanionPackSource source,
                                  const CompanionManifestCache& manifests = {});

    // Adds a skipped folder to the result and to the log.
    static void recordSkip(CompanionPackLoadResult& into, CompanionPackSkip skipped);
    // The first file name of the pack's manifest that leaves its folder, as an error.
    static std::optional<CompanionPackError> findFileOutsidePack(const CompanionPack& pack);

private:
    // The names in the folder, sorted; nothing, with `failure` set, when it cannot be listed.
    std::optional<QStringList> visibleEntries(std::string& failure) const;

    QString m_folder;
    CompanionPackSource m_source;
    const CompanionManifestCache& m_manifests;
};

} // namespace plumora
