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
// Constant speed follows the editor: each curve's length is that of a polyline through 4 equal
// steps of its parameter, and a distance within a curve is found along a polyline of 10 steps.
constexpr int kCurveLengthSteps = 4;
constexpr int kCurveSegments = 10;

struct Curve
{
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

    // Length of the polyline through `steps` equal steps of t; cumulative[i] (when given) receives
    // the length up to step i + 1.
    float polylineLength(int steps, float* cumulative) const
    {
        float total = 0.0f;
        float px = x0;
        float py = y0;
        for (int s = 1; s <= steps; ++s) {
            float x;
            float y;
            point(static_cast<float>(s) / static_cast<float>(steps), x, y);
            total += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
            if (cumulative)
                cumulative[s - 1] = total;
            px = x;
            py = y;
        }
        return total;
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

Curve curveAt(const std::vector<float>& world, int curve, int worldLength)
{
    // World vertices are (in-handle, point, out-handle) per knot; curve k runs from knot k's point
    // through its out-handle and knot k+1's in-handle to knot k+1's point. The last curve of a
    // closed path wraps around to the first knot.
    auto at = [&](int index) { return world[static_cast<std::size_t>(index % worldLength)]; };
    const int base = curve * 6 + 2;
    return {at(base),     at(base + 1), at(base + 2), at(base + 3),
            at(base + 4), at(base + 5), at(base + 6), at(base + 7)};
}

} // namespace

PathConstraint::PathConstraint(const PathConstraintData& constraintData, Skeleton& skeleton)
    : data(constraintData)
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

    // One point per bone plus the point its tip aims at.
    computeSpaces(boneCount);
    if (!computePositions(path, boneCount + 1))
        return;
    placeBones(boneCount);
}

namespace {

float worldLength(const Bone& bone)
{
    const float x = bone.data.length * bone.a;
    const float y = bone.data.length * bone.c;
    return std::sqrt(x * x + y * y);
}

} // namespace

// m_spaces[i + 1]: the distance from bone i's point to the next; m_lengths: the bones' world
// lengths, which chain scale stretches to those distances.
void PathConstraint::computeSpaces(int boneCount)
{
    const bool scale = data.rotateMode == RotateMode::chainScale;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    m_spaces.assign(at(boneCount + 1), 0.0f);
    m_lengths.assign(at(boneCount), 0.0f);
    switch (data.spacingMode) {
    case SpacingMode::percent:
        for (int i = 0; i < boneCount; ++i) {
            if (scale)
                m_lengths[at(i)] = worldLength(*bones[at(i)]);
            m_spaces[at(i + 1)] = spacing;
        }
        break;
    case SpacingMode::proportional: {
        float sum = 0.0f;
        for (int i = 0; i < boneCount; ++i) {
            const float length = worldLength(*bones[at(i)]);
            if (scale)
                m_lengths[at(i)] = length;
            m_spaces[at(i + 1)] = length;
            sum += length;
        }
        if (sum > 0.0f) {
            for (int i = 1; i <= boneCount; ++i)
                m_spaces[at(i)] *= spacing / sum;
        }
        break;
    }
    case SpacingMode::length:
    case SpacingMode::fixed:
        for (int i = 0; i < boneCount; ++i) {
            const Bone& bone = *bones[at(i)];
            const float setupLength = bone.data.length;
            if (setupLength < kEpsilon) {
                m_spaces[at(i + 1)] = spacing;
                continue;
            }
            const float length = worldLength(bone);
            if (scale)
                m_lengths[at(i)] = length;
            // Spacing follows the bone's world scale.
            const float space = data.spacingMode == SpacingMode::length ? setupLength + spacing : spacing;
            m_spaces[at(i + 1)] = space * length / setupLength;
        }
        break;
    }
}

// Moves each bone onto its point and turns it toward the next (or along the path's tangent).
void PathConstraint::placeBones(int boneCount)
{
    const bool tangents = data.rotateMode == RotateMode::tangent;
    const bool scale = data.rotateMode == RotateMode::chainScale;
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
        if (scale)
            stretchToNextPoint(bone, m_lengths[static_cast<std::size_t>(i)], dx, dy);
        boneX = x;
        boneY = y;
        if (mixRotate > 0.0f) {
            const float a = bone.a;
            const float b = bone.b;
            const float c = bone.c;
            const float d = bone.d;
            float r;
            if (tangents)
                r = m_positions[p - 3 + 2];
            else if (m_spaces[static_cast<std::size_t>(i + 1)] < kEpsilon)
                // No space to the next point, so no direction toward it: the path's own direction
                // there turns the bone.
                r = m_positions[p + 2];
            else
                r = std::atan2(dy, dx);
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

void PathConstraint::stretchToNextPoint(Bone& bone, float length, float dx, float dy) const
{
    if (length < kEpsilon)
        return;
    const float s = (std::sqrt(dx * dx + dy * dy) / length - 1.0f) * mixRotate + 1.0f;
    bone.a *= s;
    bone.c *= s;
}

bool PathConstraint::computePositions(const PathAttachment& path, int count)
{
    const int worldLength = path.worldVerticesLength;
    const int knots = worldLength / 6;
    const int curveCount = path.closed ? knots : knots - 1;
    m_positions.assign(static_cast<std::size_t>(count * 3), 0.0f);
    m_world.resize(static_cast<std::size_t>(worldLength));
    path.computeWorldVertices(*target, 0, worldLength, m_world.data(), 0);
    if (curveCount <= 0)
        return false;
    measureCurves(path, curveCount);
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
        if (path.closed) {
            p = std::fmod(p, pathLength);
            if (p < 0.0f)
                p += pathLength;
        } else if (p < 0.0f || p > pathLength) {
            placeOffTheEnd(p, pathLength, curveCount, out);
            continue;
        }
        int k = static_cast<int>(std::lower_bound(m_curveLengths.begin(), m_curveLengths.end(), p) -
                                 m_curveLengths.begin());
        k = std::min(k, curveCount - 1);
        const float curveStart = k == 0 ? 0.0f : m_curveLengths[static_cast<std::size_t>(k - 1)];
        const float curveLength = m_curveLengths[static_cast<std::size_t>(k)] - curveStart;
        const float fraction = curveLength > 0.0f ? (p - curveStart) / curveLength : 0.0f;
        const float t = path.constantSpeed ? constantSpeedParameter(k, fraction) : fraction;
        const Curve curve = curveAt(m_world, k, worldLength);
        if (t < kEpsilon) {
            // Within a hair of the curve's start, the point is the start itself, as the editor
            // places it: a chain-scale bone spaced by a near-zero length then collapses there.
            out[0] = curve.x0;
            out[1] = curve.y0;
        } else {
            curve.point(t, out[0], out[1]);
        }
        out[2] = curve.tangent(t);
    }
    return true;
}

// m_curveLengths: the length from the path's start to the end of each curve, measured in world
// space for constant speed, else the setup lengths stored with the path.
void PathConstraint::measureCurves(const PathAttachment& path, int curveCount)
{
    const std::size_t curves = static_cast<std::size_t>(curveCount);
    if (!path.constantSpeed) {
        m_measuredPath = nullptr;
        m_curveLengths.assign(curves, 0.0f);
        for (std::size_t k = 0; k < curves && k < path.lengths.size(); ++k)
            m_curveLengths[k] = path.lengths[k];
        return;
    }
    // Same path in the same place: the lengths measured last time still hold.
    if (m_measuredPath == &path && m_measuredWorld == m_world && m_curveLengths.size() == curves)
        return;
    m_curveLengths.assign(curves, 0.0f);
    float total = 0.0f;
    for (int k = 0; k < curveCount; ++k) {
        total += curveAt(m_world, k, path.worldVerticesLength).polylineLength(kCurveLengthSteps, nullptr);
        m_curveLengths[static_cast<std::size_t>(k)] = total;
    }
    m_measuredPath = &path;
    m_measuredWorld = m_world;
    m_segmentsCurve = -1;
}

// The curve parameter at `fraction` of the curve's measured length, found by distance along its
// 10-step polyline.
float PathConstraint::constantSpeedParameter(int k, float fraction)
{
    if (m_segmentsCurve != k) {
        m_segments.resize(kCurveSegments);
        curveAt(m_world, k, static_cast<int>(m_world.size()))
            .polylineLength(kCurveSegments, m_segments.data());
        m_segmentsCurve = k;
    }
    const float distance = fraction * m_segments[kCurveSegments - 1];
    const auto end = m_segments.begin() + kCurveSegments;
    int s = static_cast<int>(std::lower_bound(m_segments.begin(), end, distance) - m_segments.begin());
    s = std::min(s, kCurveSegments - 1);
    const float segmentStart = s == 0 ? 0.0f : m_segments[static_cast<std::size_t>(s - 1)];
    const float segmentLength = m_segments[static_cast<std::size_t>(s)] - segmentStart;
    const float within = segmentLength > 0.0f ? (distance - segmentStart) / segmentLength : 0.0f;
    return (static_cast<float>(s) + within) / kCurveSegments;
}

// Off the ends of an open path: continue along the straight line of the end's handle.
void PathConstraint::placeOffTheEnd(float p, float pathLength, int curveCount, float* out) const
{
    const bool before = p < 0.0f;
    const Curve curve = curveAt(m_world, before ? 0 : curveCount - 1, static_cast<int>(m_world.size()));
    const float angle = curve.tangent(before ? 0.0f : 1.0f);
    const float distance = before ? p : p - pathLength;
    const float x = before ? curve.x0 : curve.x3;
    const float y = before ? curve.y0 : curve.y3;
    out[0] = x + distance * std::cos(angle);
    out[1] = y + distance * std::sin(angle);
    out[2] = angle;
}

} // namespace plumora::skeletal
