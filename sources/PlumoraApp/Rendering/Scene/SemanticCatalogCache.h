#pragma once

#include "PlumoraApp/Rendering/Scene/NativeSpineSemantics.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace plumora {

// A pack's semantic catalog kept in the cache folder between launches: reading every clip name
// by the name rules is a large share of a skeleton load, yet the result follows from the pack's
// animation section and the skeleton's names alone. Checked as the model bounds are: an entry is
// named by the pack folder, keyed by a hash of every input the caller names, and carries a hash
// of itself; an entry that differs, does not read whole or does not decode is built anew and
// written over, never used. Any thread; two loads of one pack may race, each write replaces the
// entry whole.
class SemanticCatalogCache
{
public:
    // `folder` is created when the first entry is written.
    explicit SemanticCatalogCache(QString folder);

    using Build = std::function<NativeSpineSemanticCatalog()>;
    // The catalog `build` gives for `inputs`: the kept one when the entry of `packFolder` holds
    // it for the same inputs, else built (and the entry written).
    NativeSpineSemanticCatalog catalog(const QString& packFolder, const QList<QByteArray>& inputs,
                                       const Build& build) const;
    // Where the entry of the pack in `packFolder` is kept.
    QString entryPath(const QString& packFolder) const;

private:
    QString m_folder;
};

} // namespace plumora
