#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace plumora::testing {

// What a player sees of a video file: every frame decoded the way FFmpeg's own players do
// (edit lists honoured), the first and last of them as pictures.
struct DecodedVideo
{
    bool opened = false;
    QString codec;
    QSize size;
    int frames = 0;
    double durationSeconds = 0;
    QImage firstFrame;
    QImage lastFrame;
};

DecodedVideo decodeVideo(const QString& path);

} // namespace plumora::testing
