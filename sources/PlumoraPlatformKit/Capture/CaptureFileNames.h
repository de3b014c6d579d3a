#pragma once

#include <QDateTime>
#include <QString>

namespace plumora::CaptureFileNames {

inline constexpr const char* photoPrefix = "Fablewisp Photo ";
inline constexpr const char* videoPrefix = "Fablewisp Video ";
inline constexpr const char* trimPrefix = "Fablewisp Video Trim ";

// "yyyy-MM-dd 'at' HH.mm.ss" in local time, with digits that do not depend on the locale.
QString formattedDate(const QDateTime& date);
// A name in `folder` that nothing uses yet (nor a capture still being written under its part
// name): the prefix and the date, then the same with " 2" up to " 100", then a random UUID;
// `extension` without its dot. A capture in the same second never replaces another.
QString availableFile(const QString& folder, const QString& prefix, const QDateTime& date,
                      const QString& extension);
// The hidden name beside `finalPath` a file has while it is written, so a half-written file
// never carries the final name.
QString partPath(const QString& finalPath);
// Gives the finished file at `partPath` the name `finalPath`, never over another file: when that
// name was taken meanwhile, the next free name of the same kind. Answers the path used, or an
// empty string when the file could not be renamed (it is then still at `partPath`).
QString publish(const QString& partPath, const QString& finalPath, const QString& prefix,
                const QDateTime& date, const QString& extension);

} // namespace plumora::CaptureFileNames
