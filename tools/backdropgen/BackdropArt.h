#pragma once

#include <QImage>

namespace plumora::backdropgen {

// The header backdrop's clip: its picture size and its length in frames. The motion repeats
// exactly every `frameCount` frames, so the clip loops without a seam.
struct BackdropLook
{
    int width = 512;
    int height = 128;
    int framesPerSecond = 24;
    int frameCount = 192;
};

// Frame `index` of the loop (any integer; frames repeat every `frameCount`): soft blobs of the
// brand colours drifting over a deep blue wash, in Format_RGB32.
QImage renderBackdropFrame(const BackdropLook& look, int index);

} // namespace plumora::backdropgen
