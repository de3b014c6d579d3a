#pragma once

#include <QtGlobal>

namespace plumora {

// `count` premultiplied ARGB32 pixels of `source` laid over those of `target` (source over),
// with the rounding of Qt's raster engine: the same bits a QPainter's drawImage writes, so that
// composing without a painter shows what composing with one would.
inline void nativeSpineBlendSourceOver(const quint32* source, quint32* target, int count)
{
    for (int i = 0; i < count; ++i) {
        const quint32 pixel = source[i];
        if (pixel >= 0xff000000u) {
            target[i] = pixel;
            continue;
        }
        if (pixel == 0)
            continue;
        // Each channel of the target times the source's remaining transparency, over 255 rounded
        // as x / 255 ~ (x + x / 256 + 128) / 256.
        const quint32 keep = 255 - (pixel >> 24);
        const quint32 below = target[i];
        quint32 redBlue = (below & 0x00ff00ffu) * keep;
        redBlue = ((redBlue + ((redBlue >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
        quint32 alphaGreen = ((below >> 8) & 0x00ff00ffu) * keep;
        alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
        target[i] = pixel + (redBlue | alphaGreen);
    }
}

} // namespace plumora
