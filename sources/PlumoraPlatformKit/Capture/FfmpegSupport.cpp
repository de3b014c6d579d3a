#include "PlumoraPlatformKit/Capture/FfmpegSupport.h"

#include <QFile>

extern "C" {
#include <libavutil/error.h>
}

namespace plumora::ffmpeg {

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

QByteArray fileAddress(const QString& path)
{
    return QByteArrayLiteral("file:") + QFile::encodeName(path);
}

} // namespace plumora::ffmpeg
