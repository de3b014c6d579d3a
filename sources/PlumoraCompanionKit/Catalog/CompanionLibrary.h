#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraCompanionKit/Catalog/CompanionManifestCache.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Models/CompanionPackError.h"

#include <vector>

namespace plumora {

// A pack folder that was passed over, and why. Reported so a pack author can see what is
// wrong; a skipped folder never stops the other packs from loading. The folder is a catalog
// folder when that could not be listed, and a losing copy's folder when it could not be joined.
struct CompanionPackSkip
{
    QString folder;
    CompanionPackSource source = CompanionPackSource::bundled;
    std::string reason;
    std::optional<CompanionPackError::Kind> kind; // absent for a folder without a manifest
    // No resources folder looked in holds a folder of packs; `folder` is the first looked in.
    bool catalogMissing = false;
};

struct CompanionPackLoadResult
{
    std::vector<CompanionPack> packs;
    std::vector<CompanionPackSkip> skipped;
};

// A pack folder that cannot be made.
class CompanionLibraryError : public IoError
{
public:
    CompanionLibraryError(QString folder, const std::string& reason);
    const QString& folder() const { return path(); }
};

// Finds the companion packs the application can offer: the user's drop-in folder
// (<application support>/CompanionPacks) and the bundled packs (CompanionPacks in the first of
// the resource fallbacks that holds it, chosen once when the library is made). Each sub-folder holding
// "manifest.json" is a pack. Copies of one pack id are joined (the drop-in copy wins, its missing sections
// filled from the other) and the packs come back ordered by display name. Every load reads the folders
// again, synchronously; only the manifests' parsed documents are kept between launches, in
// "<caches>/pack-manifests" (CompanionManifestCache), when the library is made from the paths.
class CompanionLibrary
{
public:
    explicit CompanionLibrary(const AppPaths& paths);
    CompanionLibrary(QString bundledPackFolder, QString dropInPackFolder);

    // None when no resources folder looked in held a folder of packs.
    const std::optional<QString>& bundledPackFolder() const { return m_bundledFolder; }
    const QString& dropInPackFolder() const { return m_dropInFolder; }

    // Creates the drop-in folder and its parents when missing and returns it. Throws
    // CompanionLibraryError when it cannot be made (a plain file in the way, no permission).
    QString ensureDropInPackFolderExists() const;
    // The folder pack authors work in, which is the drop-in folder.
    QString ensureAuthoringPackFolderExists() const;

    // The packs, joined by id and ordered by display name. A pack folder that cannot be loaded,
    // or a catalog folder that cannot be listed, is skipped and logged; the rest still load.
    // Throws CompanionLibraryError when the drop-in folder cannot be made.
    std::vector<CompanionPack> loadPacks() const;
    // The same, with the folders that were skipped.
    CompanionPackLoadResult loadPacksReportingSkipped() const;

    // Joins packs with one id; groups come in order of precedence, and within a group the
    // first pack wins. The result keeps the order in which ids first appear. A copy whose
    // borrowed sections would name a file outside the winner's folder is not joined: the
    // winner stays as it was and the copy is added to `declined` with the reason.
    static std::vector<CompanionPack>
    resolveDuplicatePacks(const std::vector<std::vector<CompanionPack>>& groups,
                          std::vector<CompanionPackSkip>& declined);
    // The winning copy with its missing sections taken whole from the fallback copy, the
    // service joined member by member, and framing and notch animations always the winner's.
    static CompanionPack mergingFallback(const CompanionPack& winner, const CompanionPack& fallback);
    // Stable order by display name, localized and case-insensitive under the user's locale.
    static void sortByDisplayName(std::vector<CompanionPack>& packs);

private:
    std::optional<QString> m_bundledFolder;
    // The resources folders looked in for the bundled packs.
    QStringList m_searchedResources;
    QString m_dropInFolder;
    // Keeps nothing for a library made from two folders.
    CompanionManifestCache m_manifests;
};

} // namespace plumora
