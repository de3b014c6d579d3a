#pragma once

#include <QImage>
#include <QString>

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
    // Where the entry of the image file at `path` is kept.
    QString entryPath(const QString& path) const;

private:
    QString m_folder;
};

} // namespace plumora
