#include "PlumoraPlatformKit/Capture/CaptureFileNames.h"

#include <QDir>
#include <QFile>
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
        // A capture still being written holds its name too.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !QFileInfo::exists(partPath(path)))
            return path;
    }
    return dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('.') +
                        extension);
}

QString partPath(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".part"));
}

QString publish(const QString& partPath, const QString& finalPath, const QString& prefix,
                const QDateTime& date, const QString& extension)
{
    // QFile::rename never replaces an existing file.
    if (QFile::rename(partPath, finalPath))
        return finalPath;
    if (!QFileInfo::exists(partPath))
        return {};
    const QString another = availableFile(QFileInfo(finalPath).path(), prefix, date, extension);
    return QFile::rename(partPath, another) ? another : QString();
}

} // namespace plumora::CaptureFileNames
