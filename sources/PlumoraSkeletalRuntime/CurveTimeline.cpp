#include "PlumoraSkeletalRuntime/CurveTimeline.h"

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {

CurveTimeline::CurveTimeline(int frameCount, int channels, std::initializer_list<PropertyId> ids)
    : Timeline(frameCount, channels + 1, ids)
    , m_curves(static_cast<std::size_t>(frameCount), kLinear)
{
}

void CurveTimeline::setFrame(int frame, float time, std::initializer_list<float> values)
{
    auto at = m_frames.begin() + frame * m_frameEntries;
    *at++ = time;
    for (float value : values)
        *at++ = value;
}

void CurveTimeline::setLinear(int frame)
{
    m_curves[static_cast<std::size_t>(frame)] = kLinear;
}

void CurveTimeline::setStepped(int frame)
{
    m_curves[static_cast<std::size_t>(frame)] = kStepped;
}

void CurveTimeline::setBezier(int frame, int channel, float t0, float v0, float cx1, float cy1, float cx2, float cy2,
                              float t1, float v1)
{
    auto& kind = m_curves[static_cast<std::size_t>(frame)];
    if (kind < 0) {
        kind = static_cast<std::int32_t>(m_beziers.size());
        m_beziers.resize(m_beziers.size() + static_cast<std::size_t>(channels()), Bezier{});
        // Channels left without their own curve stay linear (all value coefficients zero).
        for (int c = 0; c < channels(); ++c)
            m_beziers[static_cast<std::size_t>(kind + c)] = {0.0f, 0.0f, t1 - t0, t0, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    // Handles outside the key interval would make time run backwards along the curve.
    cx1 = std::clamp(cx1, std::min(t0, t1), std::max(t0, t1));
    cx2 = std::clamp(cx2, std::min(t0, t1), std::max(t0, t1));
    Bezier& b = m_beziers[static_cast<std::size_t>(kind + channel)];
    b.dx = t0;
    b.cx = 3.0f * (cx1 - t0);
    b.bx = 3.0f * (cx2 - 2.0f * cx1 + t0);
    b.ax = t1 - 3.0f * cx2 + 3.0f * cx1 - t0;
    b.dy = v0;
    b.cy = 3.0f * (cy1 - v0);
    b.by = 3.0f * (cy2 - 2.0f * cy1 + v0);
    b.ay = v1 - 3.0f * cy2 + 3.0f * cy1 - v0;
}

float CurveTimeline::segmentValue(int frame, int channel, float time, float v0, float v1) const
{
    const std::int32_t kind = m_curves[static_cast<std::size_t>(frame)];
    const float t0 = frameTime(frame);
    const float t1 = frameTime(frame + 1);
    if (kind == kStepped)
        return v0;
    if (kind == kLinear || t1 <= t0)
        return t1 <= t0 ? v1 : v0 + (v1 - v0) * (time - t0) / (t1 - t0);

    const Bezier& b = m_beziers[static_cast<std::size_t>(kind + channel)];
    const bool straightTime = b.ax == 0.0f && b.bx == 0.0f;
    const bool straightValue = b.ay == 0.0f && b.by == 0.0f && b.cy == 0.0f && b.dy == 0.0f;
    if (straightValue)
        return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
    // Solve x(s) = time for the curve parameter s: Newton steps kept inside a shrinking bracket.
    float s = (time - t0) / (t1 - t0);
    if (!straightTime) {
        float low = 0.0f;
        float high = 1.0f;
        const float tolerance = (t1 - t0) * 1e-6f;
        for (int i = 0; i < 12; ++i) {
            const float x = ((b.ax * s + b.bx) * s + b.cx) * s + b.dx - time;
            if (std::fabs(x) <= tolerance)
                break;
            if (x > 0.0f)
                high = s;
            else
                low = s;
            const float slope = (3.0f * b.ax * s + 2.0f * b.bx) * s + b.cx;
            float next = slope != 0.0f ? s - x / slope : -1.0f;
            if (!(next > low && next < high))
                next = 0.5f * (low + high);
            s = next;
        }
    }
    return ((b.ay * s + b.by) * s + b.cy) * s + b.dy;
}

float CurveTimeline::channelValue(int channel, float time) const
{
    const int frame = searchFrame(time);
    const float v0 = frameValue(frame, channel);
    if (frame == frameCount() - 1)
        return v0;
    return segmentValue(frame, channel, time, v0, frameValue(frame + 1, channel));
}

} // namespace plumora::skeletal
