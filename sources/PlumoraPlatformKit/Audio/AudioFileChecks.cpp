#include "PlumoraPlatformKit/Audio/AudioFileChecks.h"

#include <QFileInfo>

namespace plumora {

std::optional<IoError> soundFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return IoError(path, QStringLiteral("the sound file does not exist"));
    if (!info.isFile())
        return IoError(path, QStringLiteral("the sound file is not a regular file"));
    if (!info.isReadable())
        return IoError(path, QStringLiteral("the sound file cannot be read"));
    if (info.size() == 0)
        return IoError(path, QStringLiteral("the sound file is empty"));
    return std::nullopt;
}

} // namespace plumora
