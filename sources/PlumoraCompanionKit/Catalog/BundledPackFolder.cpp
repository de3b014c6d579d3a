#include "PlumoraCompanionKit/Catalog/BundledPackFolder.h"

#include <QFileInfo>

namespace plumora {

std::optional<QString> bundledPackFolderIn(const QStringList& resourceFolders)
{
    for (const QString& folder : resourceFolders) {
        const QString packs = folder + QLatin1Char('/') + companionPackCatalogName;
        if (QFileInfo(packs).isDir())
            return packs;
    }
    return std::nullopt;
}

} // namespace plumora
