#include "PlumoraSkeletalRuntime/PathConstraint.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/PathAttachment.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/Slot.h"

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {
namespace {

constexpr float kEpsilon = 0.00001f;
// Samples per curve when measuring it for constant-speed placement.
constexpr int kCurveSamples = 16;

struct Curve {
    float x0, y0, x1, y1, x2, y2, x3, y3;

    void point(float t, float& x, float& y) const
    {
        const float u = 1.0f - t;
        const float uu = u * u;
        const float tt = t * t;
        const float a = uu * u;
        const float b = 3.0f * uu * t;
        const float c = 3.0f * u * tt;
        const float d = tt * t;
        x = a * x0 + b * x1 + c * x2 + d * x3;
        y = a * y0 + b * y1 + c * y2 + d * y3;
    }

    // Direction of travel at t; where the curve's derivative vanishes (a handle on its point),
    // the direction toward the next control point that differs.
    float tangent(float t) const
    {
        const float u = 1.0f - t;
        const float dx = 3.0f * (u * u * (x1 - x0) + 2.0f * u * t * (x2 - x1) + t * t * (x3 - x2));
        const float dy = 3.0f * (u * u * (y1 - y0) + 2.0f * u * t * (y2 - y1) + t * t * (y3 - y2));
        if (dx * dx + dy * dy > kEpsilon * kEpsilon)
            return std::atan2(dy, dx);
        if (t < 0.5f)
            return (x2 != x0 || y2 != y0) ? std::atan2(y2 - y0, x2 - x0) : std::atan2(y3 - y0, x3 - x0);
        return (x3 != x1 || y3 != y1) ? std::atan2(y3 - y1, x3 - x1) : std::atan2(y3 - y0, x3 - x0);
    }
};

Curve curveAt(const std::vector<float>& world, int curve, int worldLength, bool closed)
{
    // World vertices are (in-handle, point, out-handle) per knot; curve k runs from knot k's point
    // through its out-handle and knot k+1's in-handle to knot k+1's point.
    auto at = [&](int index) { return world[static_cast<std::size_t>(index % worldLength)]; };
    const int base = curve * 6 + 2;
    (void)closed;
    return {at(base), at(base + 1), at(base + 2), at(base + 3), at(base + 4), at(base + 5), at(base + 6), at(base + 7)};
}

} // namespace

PathConstraint::PathConstraint(const PathConstraintData& constraintData, Skeleton& skeleton) : data(constraintData)
{
    for (const auto* boneData : data.bones)
        bones.push_back(skeleton.bones[static_cast<std::size_t>(boneData->index)].get());
    if (data.target)
        target = skeleton.slotList[static_cast<std::size_t>(data.target->index)].get();
    setToSetupPose();
}

void PathConstraint::setToSetupPose()
{
    position = data.position;
    spacing = data.spacing;
    mixRotate = data.mixRotate;
    mixX = data.mixX;
    mixY = data.mixY;
}

void PathConstraint::update(Physics)
{
    if (!target || !target->attachment() || target->attachment()->type() != AttachmentType::path)
        return;
    const auto& path = static_cast<const PathAttachment&>(*target->attachment());
    if (mixRotate == 0.0f && mixX == 0.0f && mixY == 0.0f)
        return;
    const int boneCount = static_cast<int>(bones.size());
    if (boneCount == 0 || path.worldVerticesLength < 6)
        return;

    const bool tangents = data.rotateMode == RotateMode::tangent;
    const bool scale = data.rotateMode == RotateMode::chainScale;
    // One point per bone plus the point its tip aims at.
    const int count = boneCount + 1;
    m_spaces.assign(static_cast<std::size_t>(count), 0.0f);
    m_lengths.assign(static_cast<std::size_t>(boneCount), 0.0f);

    auto worldLength = [](const Bone& bone) {
        const float x = bone.data.length * bone.a;
        const float y = bone.data.length * bone.c;
        return std::sqrt(x * x + y * y);
    };
    switch (data.spacingMode) {
    case SpacingMode::percent:
        for (int i = 0; i < boneCount; ++i) {
            if (scale)
                m_lengths[static_cast<std::size_t>(i)] = worldLength(*bones[static_cast<std::size_t>(i)]);
            m_spaces[static_cast<std::size_t>(i + 1)] = spacing;
        }
        break;
    case SpacingMode::proportional: {
        float sum = 0.0f;
        for (int i = 0; i < boneCount; ++i) {
            const float length = worldLength(*bones[static_cast<std::size_t>(i)]);
            if (scale)
                m_lengths[static_cast<std::size_t>(i)] = length;
            m_spaces[static_cast<std::size_t>(i + 1)] = length;
            sum += length;
        }
        if (sum > 0.0f) {
            for (int i = 1; i < count; ++i)
                m_spaces[static_cast<std::size_t>(i)] *= spacing / sum;
        }
        break;
    }
    case SpacingMode::length:
    case SpacingMode::fixed:
        for (int i = 0; i < boneCount; ++i) {
            const Bone& bone = *bones[static_cast<std::size_t>(i)];
            const float setupLength = bone.data.length;
            if (setupLength < kEpsilon) {
                m_spaces[static_cast<std::size_t>(i + 1)] = spacing;
                continue;
            }
            const float length = worldLength(bone);
            if (scale)
                m_lengths[static_cast<std::size_t>(i)] = length;
            // Spacing follows the bone's world scale.
            const float space = data.spacingMode == SpacingMode::length ? setupLength + spacing : spacing;
            m_spaces[static_cast<std::size_t>(i + 1)] = space * length / setupLength;
        }
        break;
    }

    if (!computePositions(path, count))
        return;

    float boneX = m_positions[0];
    float boneY = m_positions[1];
    float offsetRotation = data.offsetRotation;
    bool tip;
    if (offsetRotation == 0.0f) {
        tip = data.rotateMode == RotateMode::chain;
    } else {
        tip = false;
        const Bone& slotBone = target->bone;
        offsetRotation *= slotBone.a * slotBone.d - slotBone.b * slotBone.c > 0.0f ? kDegRad : -kDegRad;
    }
    for (int i = 0; i < boneCount; ++i) {
        Bone& bone = *bones[static_cast<std::size_t>(i)];
        bone.worldX += (boneX - bone.worldX) * mixX;
        bone.worldY += (boneY - bone.worldY) * mixY;
        const std::size_t p = static_cast<std::size_t>((i + 1) * 3);
        const float x = m_positions[p];
        const float y = m_positions[p + 1];
        const float dx = x - boneX;
        const float dy = y - boneY;
        if (scale) {
            const float length = m_lengths[static_cast<std::size_t>(i)];
            if (length >= kEpsilon) {
                const float s = (std::sqrt(dx * dx + dy * dy) / length - 1.0f) * mixRotate + 1.0f;
                bone.a *= s;
                bone.c *= s;
            }
        }
        boneX = x;
        boneY = y;
        if (mixRotate > 0.0f) {
            const float a = bone.a;
            const float b = bone.b;
            const float c = bone.c;
            const float d = bone.d;
            float r = tangents ? m_positions[p - 3 + 2] : std::atan2(dy, dx);
            r -= std::atan2(c, a);
            if (tip) {
                // The chain's tip lands on the next point rather than only pointing at it.
                const float cosine = std::cos(r);
                const float sine = std::sin(r);
                const float length = bone.data.length;
                boneX += (length * (cosine * a - sine * c) - dx) * mixRotate;
                boneY += (length * (sine * a + cosine * c) - dy) * mixRotate;
            } else {
                r += offsetRotation;
            }
            if (r > kPi)
                r -= 2.0f * kPi;
            else if (r < -kPi)
                r += 2.0f * kPi;
            r *= mixRotate;
            const float cosine = std::cos(r);
            const float sine = std::sin(r);
            bone.a = cosine * a - sine * c;
            bone.b = cosine * b - sine * d;
            bone.c = sine * a + cosine * c;
            bone.d = sine * b + cosine * d;
        }
        bone.updateAppliedTransform();
    }
}

bool PathConstraint::computePositions(const PathAttachment& path, int count)
{
    const bool closed = path.closed;
    const int worldLength = path.worldVerticesLength;
    const int knots = worldLength / 6;
    const int curveCount = closed ? knots : knots - 1;
    m_positions.assign(static_cast<std::size_t>(count * 3), 0.0f);
    m_world.resize(static_cast<std::size_t>(worldLength));
    path.computeWorldVertices(*target, 0, worldLength, m_world.data(), 0);
    if (curveCount <= 0)
        return false;

    // Cumulative length at the end of each curve: measured in world space for constant speed,
    // else the lengths stored with the path.
    const bool measured = path.constantSpeed && m_measuredPath == &path && m_measuredWorld == m_world
        && m_curveLengths.size() == static_cast<std::size_t>(curveCount);
    if (measured) {
        // Same path in the same place: the lengths measured last time still hold.
    } else if (path.constantSpeed) {
        m_curveLengths.assign(static_cast<std::size_t>(curveCount), 0.0f);
        m_segments.assign(static_cast<std::size_t>(curveCount * kCurveSamples), 0.0f);
        float total = 0.0f;
        for (int k = 0; k < curveCount; ++k) {
            const Curve curve = curveAt(m_world, k, worldLength, closed);
            float px = curve.x0;
            float py = curve.y0;
            for (int s = 1; s <= kCurveSamples; ++s) {
                float x;
                float y;
                curve.point(static_cast<float>(s) / kCurveSamples, x, y);
                total += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
                m_segments[static_cast<std::size_t>(k * kCurveSamples + s - 1)] = total;
                px = x;
                py = y;
            }
            m_curveLengths[static_cast<std::size_t>(k)] = total;
        }
        m_measuredPath = &path;
        m_measuredWorld = m_world;
    } else {
        m_curveLengths.assign(static_cast<std::size_t>(curveCount), 0.0f);
        m_measuredPath = nullptr;
        for (int k = 0; k < curveCount; ++k) {
            m_curveLengths[static_cast<std::size_t>(k)] =
                static_cast<std::size_t>(k) < path.lengths.size() ? path.lengths[static_cast<std::size_t>(k)] : 0.0f;
        }
    }
    const float pathLength = m_curveLengths.back();
    if (!(pathLength > 0.0f))
        return false;

    float at = position;
    if (data.positionMode == PositionMode::percent)
        at *= pathLength;
    const bool relativeSpacing =
        data.spacingMode == SpacingMode::percent || data.spacingMode == SpacingMode::proportional;
    const float multiplier = relativeSpacing ? pathLength : 1.0f;

    for (int i = 0; i < count; ++i) {
        at += m_spaces[static_cast<std::size_t>(i)] * multiplier;
        float p = at;
        float* out = &m_positions[static_cast<std::size_t>(i * 3)];
        if (closed) {
            p = std::fmod(p, pathLength);
            if (p < 0.0f)
                p += pathLength;
        } else if (p < 0.0f || p > pathLength) {
            // Off the ends of an open path: continue along the straight line of the end's handle.
            const bool before = p < 0.0f;
            const Curve curve = curveAt(m_world, before ? 0 : curveCount - 1, worldLength, closed);
            const float angle = curve.tangent(before ? 0.0f : 1.0f);
            const float distance = before ? p : p - pathLength;
            const float x = before ? curve.x0 : curve.x3;
            const float y = before ? curve.y0 : curve.y3;
            out[0] = x + distance * std::cos(angle);
            out[1] = y + distance * std::sin(angle);
            out[2] = angle;
            continue;
        }
        int k = static_cast<int>(std::lower_bound(m_curveLengths.begin(), m_curveLengths.end(), p) - m_curveLengths.begin());
        k = std::min(k, curveCount - 1);
        const float curveStart = k == 0 ? 0.0f : m_curveLengths[static_cast<std::size_t>(k - 1)];
        float t;
        if (path.constantSpeed) {
            const float* segments = &m_segments[static_cast<std::size_t>(k * kCurveSamples)];
            int s = static_cast<int>(std::lower_bound(segments, segments + kCurveSamples, p) - segments);
            s = std::min(s, kCurveSamples - 1);
            const float segmentStart = s == 0 ? curveStart : segments[s - 1];
            const float segmentLength = segments[s] - segmentStart;
            const float within = segmentLength > 0.0f ? (p - segmentStart) / segmentLength : 0.0f;
            t = (static_cast<float>(s) + within) / kCurveSamples;
        } else {
            const float curveLength = m_curveLengths[static_cast<std::size_t>(k)] - curveStart;
            t = curveLength > 0.0f ? (p - curveStart) / curveLength : 0.0f;
        }
        const Curve curve = curveAt(m_world, k, worldLength, closed);
        curve.point(t, out[0], out[1]);
        out[2] = curve.tangent(t);
    }
    return true;
}

} // namespace plumora::skeletal
