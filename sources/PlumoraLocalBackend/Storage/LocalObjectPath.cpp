#include "PlumoraLocalBackend/Storage/LocalObjectPath.h"

#include <QStringList>

namespace plumora::LocalObjectPath {

bool isValid(const QString& path)
{
    if (path.isEmpty() || path.toUtf8().size() > maxBytes)
        return false;
    for (const QChar character : path) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7f || character == u'\\')
            return false;
    }
    // A leading or trailing slash shows up as an empty first or last segment.
    for (const QString& segment : path.split(u'/')) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

QString folderOf(const QString& path)
{
    return path.section(u'/', 0, 0);
}

} // namespace plumora::LocalObjectPath
