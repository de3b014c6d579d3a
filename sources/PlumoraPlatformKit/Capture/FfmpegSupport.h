#pragma once

#include <QByteArray>
#include <QString>

namespace plumora {
struct FfmpegFunctions;
}

namespace plumora::ffmpeg {

// FFmpeg's own sentence for an error code.
QString errorText(const FfmpegFunctions& av, int code);
// A local path as FFmpeg's file address: without the "file:" prefix, a name holding a colon
// would be read as another protocol.
QByteArray fileAddress(const QString& path);

} // namespace plumora::ffmpeg
