#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

#include <functional>

namespace plumora {

// Decoded pictures of a pack's image files kept in the cache folder, so that a launch copies
// the pixels in instead of decoding the PNG again. An entry names its source file by path, size,
// modification time and a hash of its bytes, and carries a hash of its pixels: an entry that
// differs in any of them, or does not read whole, is decoded anew and written over, never used.
// Pictures with a colour space other than none or sRGB are decoded every time. Any thread; two
// loads of one file may race, each write replaces the entry whole.
class DecodedImageCache
{
public:
    // `folder` is created when the first entry is written.
    explicit DecodedImageCache(QString folder);
    // The program's cache of decoded pictures, a folder of its cache folder `caches`.
    static DecodedImageCache inCaches(const QString& caches);

    // The picture of the image file at `path`: the cached one when its entry is sound, else
    // decoded (and the entry written). A null image when the file does not decode.
    QImage load(const QString& path) const;
    // A picture made from the picture of the image file at `path` by `make`, kept the same way
    // under `variant` (a name that changes whenever what `make` does changes), so that a launch
    // reads it instead of decoding and making it again. `make` is not called for a file that does
    // not decode, and what it makes is kept only where a decoded picture would be.
    QImage loadMade(const QString& path, QStringView variant,
                    const std::function<QImage(const QImage&)>& make) const;
    // Where the entry of the image file at `path` is kept, and that of a picture made from it.
    QString entryPath(const QString& path) const;
    QString entryPath(const QString& path, QStringView variant) const;

private:
    QString m_folder;
};

} // namespace plumora
