#pragma once

#include "backdropgen/BackdropArt.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace plumora::backdropgen {

// Why a clip could not be written; the message names what failed.
class BackdropWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes the whole loop as a silent H.264 video in an MP4 file at `path`: one video stream, no
// audio, every frame of renderBackdropFrame once, the first a key frame. Throws
// BackdropWriteError; a failed write leaves no file behind.
void writeBackdropVideo(const BackdropLook& look, const QString& path);

// Frame `index` of a clip, any size matching the clip's (converted to RGB32 if need be).
using VideoFrameSource = std::function<QImage(int index)>;
// The same for any clip: `shape` gives its size, rate and length, `renderFrame` its pictures.
void writeVideo(const BackdropLook& shape, const VideoFrameSource& renderFrame, const QString& path);

} // namespace plumora::backdropgen
