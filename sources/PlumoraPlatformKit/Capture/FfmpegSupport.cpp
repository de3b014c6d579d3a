#include "PlumoraPlatformKit/Capture/FfmpegSupport.h"

#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"

#include <QFile>

namespace plumora::ffmpeg {

QString errorText(const FfmpegFunctions& av, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

QByteArray fileAddress(const QString& path)
{
    return QByteArrayLiteral("file:") + QFile::encodeName(path);
}

} // namespace plumora::ffmpeg
