#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// The name of a folder of packs, in the resources and in the drop-in place alike.
inline const QString companionPackCatalogName = QStringLiteral("CompanionPacks");

// Where the bundled packs are: "CompanionPacks" in the first of `resourceFolders` that holds
// one; none when none does.
std::optional<QString> bundledPackFolderIn(const QStringList& resourceFolders);

} // namespace plumora
