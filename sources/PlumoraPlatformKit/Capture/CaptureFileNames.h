#pragma once

#include <QDateTime>
#include <QString>

namespace plumora::CaptureFileNames {

inline constexpr const char* photoPrefix = "Fablewisp Photo ";
inline constexpr const char* videoPrefix = "Fablewisp Video ";
inline constexpr const char* trimPrefix = "Fablewisp Video Trim ";

// "yyyy-MM-dd 'at' HH.mm.ss" in local time, with digits that do not depend on the locale.
QString formattedDate(const QDateTime& date);
// A name in `folder` that nothing uses yet: the prefix and the date, then the same with " 2" up
// to " 100", then a random UUID; `extension` without its dot. A capture in the same second
// never replaces another.
QString availableFile(const QString& folder, const QString& prefix, const QDateTime& date,
                      const QString& extension);

} // namespace plumora::CaptureFileNames
