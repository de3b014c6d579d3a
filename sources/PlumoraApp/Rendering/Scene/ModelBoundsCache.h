#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// A skeleton's model bounds kept in the cache folder between launches: sampling every pose of
// the figure is the dearest step of a skeleton load, yet its result follows from the skeleton's
// inputs alone. An entry is named by the atlas file, keyed by a hash of every input the caller
// names, and carries a hash of itself: an entry that differs, does not read whole or holds no
// sound rectangle is computed anew and written over, never used. Any thread; two loads of one
// skeleton may race, each write replaces the entry whole.
class ModelBoundsCache
{
public:
    // `folder` is created when the first entry is written.
    explicit ModelBoundsCache(QString folder);

    using Compute = std::function<std::optional<QRectF>()>;
    // The bounds `compute` gives for `inputs`: the cached ones when the entry of `atlasPath`
    // holds them for the same inputs, else computed (and the entry written). No bounds are not
    // kept.
    std::optional<QRectF> bounds(const QString& atlasPath, const QList<QByteArray>& inputs,
                                 const Compute& compute) const;
    // Where the entry of the skeleton whose atlas is `atlasPath` is kept.
    QString entryPath(const QString& atlasPath) const;

private:
    QString m_folder;
};

} // namespace plumora
