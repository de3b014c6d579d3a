#include "PlumoraSkeletalRuntime/CurveTimeline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora::skeletal {
namespace {

// `points` holds `count` (time, value) pairs between the keys (t0, v0) and (t1, v1).
float polylineValue(const float* points, int count, float time, float t0, float v0, float t1, float v1)
{
    // The first point at or after `time` and the one before it (the keys close the polyline).
    float previousTime = t0;
    float previousValue = v0;
    for (int i = 0; i < count * 2; i += 2) {
        const float pointTime = points[i];
        if (pointTime >= time) {
            const float span = pointTime - previousTime;
            return span > 0.0f
                       ? previousValue + (points[i + 1] - previousValue) * (time - previousTime) / span
                       : points[i + 1];
        }
        previousTime = pointTime;
        previousValue = points[i + 1];
    }
    const float span = t1 - previousTime;
    return span > 0.0f ? previousValue + (v1 - previousValue) * (time - previousTime) / span : v1;
}

} // namespace

CurveTimeline::CurveTimeline(int frameCount, int channels, std::initializer_list<PropertyId> ids)
    : Timeline(frameCount, channels + 1, ids), m_curves(static_cast<std::size_t>(frameCount), kLinear)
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

void CurveTimeline::setBezier(int frame, int channel, float t0, float v0, float cx1, float cy1, float cx2,
                              float cy2, float t1, float v1)
{
    auto& kind = m_curves[static_cast<std::size_t>(frame)];
    if (kind < 0) {
        kind = static_cast<std::int32_t>(m_curvePoints.size() / kCurveFloats);
        m_curvePoints.resize(m_curvePoints.size() + static_cast<std::size_t>(channels() * kCurveFloats),
                             0.0f);
        for (int c = 0; c < channels(); ++c)
            m_curvePoints[static_cast<std::size_t>((kind + c) * kCurveFloats)] =
                std::numeric_limits<float>::quiet_NaN();
    }
    float* points = &m_curvePoints[static_cast<std::size_t>((kind + channel) * kCurveFloats)];
    // The cubic in Bernstein form, sampled at s = 0.1 ... 0.9, taken relative to the first key so
    // that a channel whose keys and handles coincide samples exactly its value (a colour held at 1
    // must stay 1, not land an ulp below and lose a byte when packed).
    for (int i = 0; i < kCurvePoints; ++i) {
        const float s = static_cast<float>(i + 1) * 0.1f;
        const float r = 1.0f - s;
        const float b1 = 3.0f * r * r * s;
        const float b2 = 3.0f * r * s * s;
        const float b3 = s * s * s;
        points[i * 2] = t0 + b1 * (cx1 - t0) + b2 * (cx2 - t0) + b3 * (t1 - t0);
        points[i * 2 + 1] = v0 + b1 * (cy1 - v0) + b2 * (cy2 - v0) + b3 * (v1 - v0);
    }
}

float CurveTimeline::segmentValue(int frame, int channel, float time, float v0, float v1) const
{
    const std::int32_t kind = m_curves[static_cast<std::size_t>(frame)];
    if (kind == kStepped)
        return v0;
    const float t0 = frameTime(frame);
    const float t1 = frameTime(frame + 1);
    if (t1 <= t0)
        return v1;
    if (kind != kLinear) {
        const float* points = &m_curvePoints[static_cast<std::size_t>((kind + channel) * kCurveFloats)];
        if (!std::isnan(points[0]))
            return polylineValue(points, kCurvePoints, time, t0, v0, t1, v1);
    }
    return v0 + (v1 - v0) * (time - t0) / (t1 - t0);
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
