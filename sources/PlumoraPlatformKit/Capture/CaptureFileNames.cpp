#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace plumora::CaptureFileNames {

QString formattedDate(const QDateTime& date)
{
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
}

QString availableFile(const QString& folder, const QString& prefix, const QDateTime& date,
                      const QString& extension)
{
    const QDir dir(folder);
    const QString base = prefix + formattedDate(date);
    for (int n = 1; n <= 100; ++n) {
        const QString name =
            (n == 1 ? base : base + QLatin1Char(' ') + QString::number(n)) + QLatin1Char('.') + extension;
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
    return dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') +
                        extension);
}

} // namespace plumora::CaptureFileNames
