#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace plumora {

class CompanionPack;

// What scene loading reads of a pack's animation semantics: the catalog built from the pack's
// manifest and its skeleton's animation names. The semantics of the companion kit fill it; scene
// loading only reads each entry's name and the raw values of its roles.
struct NativeSpineSemanticEntry
{
    QString animationName;
    QStringList roles; // raw values of the entry's semantic roles
    QStringList sources;

    friend bool operator==(const NativeSpineSemanticEntry&, const NativeSpineSemanticEntry&) = default;
};

struct NativeSpineSemanticCatalog
{
    std::vector<NativeSpineSemanticEntry> entries; // in catalog order
    QStringList unmappedAnimationNames;

    friend bool operator==(const NativeSpineSemanticCatalog&, const NativeSpineSemanticCatalog&) = default;
};

// Builds a pack's catalog from the pack and the animation names of its loaded skeleton. Cannot
// fail; called on the loading thread.
using NativeSpineSemanticCatalogBuilder = std::function<NativeSpineSemanticCatalog(
    const CompanionPack& pack, const QStringList& runtimeAnimationNames)>;

} // namespace plumora
