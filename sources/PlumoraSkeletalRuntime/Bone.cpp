#include "PlumoraSkeletalRuntime/Bone.h"

#include "PlumoraSkeletalRuntime/MathUtil.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"

#include <cmath>

namespace plumora::skeletal {

namespace {

// The skeleton's own scale as applied to the root; y is flipped in y-down world space.
float skeletonScaleY(const Skeleton& skeleton)
{
    return skeleton.data().yDown ? -skeleton.scaleY : skeleton.scaleY;
}

// Divides the skeleton scale back out; a zero scale leaves the value alone instead of producing
// infinities.
float unscale(float value, float scale)
{
    return scale != 0.0f ? value / scale : value;
}

// The local 2×2 matrix of rotation, scale and shear. Equal shears (the common case: none) make
// the y axis the x axis turned a quarter, so one sine and cosine do.
void localMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY, float& la, float& lb,
                 float& lc, float& ld)
{
    const float rx = rotation + shearX;
    const float cosine = cosDeg(rx);
    const float sine = sinDeg(rx);
    la = cosine * scaleX;
    lc = sine * scaleX;
    if (shearX == shearY) {
        lb = -sine * scaleY;
        ld = cosine * scaleY;
    } else {
        const float ry = rotation + 90.0f + shearY;
        lb = cosDeg(ry) * scaleY;
        ld = sinDeg(ry) * scaleY;
    }
}

// The parent's matrix less the skeleton scale, rebuilt as a rotation-free, reflection-free scale
// along its x axis, and the rotation that was taken out. Both noRotationOrReflection paths (world
// from local, local from world) start from it.
struct RotationFreeParent
{
    float a, b, c, d;
    float rotationX;
};

RotationFreeParent rotationFreeParent(float pa, float pb, float pc, float pd, float sx, float sy)
{
    RotationFreeParent q{unscale(pa, sx), unscale(pb, sx), unscale(pc, sy), unscale(pd, sy), 0.0f};
    float s = q.a * q.a + q.c * q.c;
    if (s > 0.0001f) {
        s = std::fabs(q.a * q.d - q.b * q.c) / s;
        q.b = q.c * s;
        q.d = q.a * s;
        q.rotationX = atan2Deg(q.c, q.a);
    } else {
        q.a = 0.0f;
        q.c = 0.0f;
        q.rotationX = 90.0f - atan2Deg(q.d, q.b);
    }
    return q;
}

// The world matrix (before the skeleton's scale) of a bone that keeps its parent's scale (and the
// skeleton's own flips) but none of its rotation: the parent matrix is rebuilt as a rotation-free,
// reflection-free scale along its x axis.
void noRotationOrReflectionMatrix(float pa, float pb, float pc, float pd, float sx, float sy, float rotation,
                                  float scaleX, float scaleY, float shearX, float shearY, float& a, float& b,
                                  float& c, float& d)
{
    const RotationFreeParent q = rotationFreeParent(pa, pb, pc, pd, sx, sy);
    const float rx = rotation + shearX - q.rotationX;
    const float ry = rotation + shearY - q.rotationX + 90.0f;
    const float la = cosDeg(rx) * scaleX;
    const float lb = cosDeg(ry) * scaleY;
    const float lc = sinDeg(rx) * scaleX;
    const float ld = sinDeg(ry) * scaleY;
    a = q.a * la - q.b * lc;
    b = q.a * lb - q.b * ld;
    c = q.c * la + q.d * lc;
    d = q.c * lb + q.d * ld;
}

// The world matrix (before the skeleton's scale) of a bone that follows the direction its parent
// gives the bone's own x axis, at unit scale; `keepReflection` is the noScale mode.
void noScaleMatrix(bool keepReflection, float pa, float pb, float pc, float pd, float sx, float sy,
                   float rotation, float scaleX, float scaleY, float shearX, float shearY, float& a, float& b,
                   float& c, float& d)
{
    const float cosine = cosDeg(rotation);
    const float sine = sinDeg(rotation);
    float za = unscale(pa * cosine + pb * sine, sx);
    float zc = unscale(pc * cosine + pd * sine, sy);
    float s = std::sqrt(za * za + zc * zc);
    if (s > 0.00001f) {
        s = 1.0f / s;
    }
    za *= s;
    zc *= s;
    s = std::sqrt(za * za + zc * zc);
    const bool parentReflects = pa * pd - pb * pc < 0.0f;
    const bool skeletonReflects = (sx < 0.0f) != (sy < 0.0f);
    if (keepReflection && parentReflects != skeletonReflects) {
        s = -s;
    }
    const float r = 90.0f + atan2Deg(zc, za);
    const float zb = cosDeg(r) * s;
    const float zd = sinDeg(r) * s;
    const float la = cosDeg(shearX) * scaleX;
    const float lb = cosDeg(90.0f + shearY) * scaleY;
    const float lc = sinDeg(shearX) * scaleX;
    const float ld = sinDeg(90.0f + shearY) * scaleY;
    a = za * la + zb * lc;
    b = za * lb + zb * ld;
    c = zc * la + zd * lc;
    d = zc * lb + zd * ld;
}

// The matrix a noRotationOrReflection bone's local matrix is multiplied onto:
// S · Q' · R(-prx), Q' = [qa -qb; qc qd] the parent's rotation-free, reflection-free scale.
void noRotationOrReflectionBasis(float pa, float pb, float pc, float pd, float sx, float sy, float& ma,
                                 float& mb, float& mc, float& md)
{
    const RotationFreeParent q = rotationFreeParent(pa, pb, pc, pd, sx, sy);
    const float cosine = cosDeg(-q.rotationX);
    const float sine = sinDeg(-q.rotationX);
    ma = (q.a * cosine - q.b * sine) * sx;
    mb = (-q.a * sine - q.b * cosine) * sx;
    mc = (q.c * cosine + q.d * sine) * sy;
    md = (-q.c * sine + q.d * cosine) * sy;
}

// For a noScale bone: the world x axis (a, c) less the skeleton scale gives the direction the
// parent turned the bone's x axis to. Returns the local rotation that maps there and sets the
// matrix the rest of the local transform is solved against.
float noScaleBasis(bool keepReflection, float a, float c, float pa, float pb, float pc, float pd, float sx,
                   float sy, float& ma, float& mb, float& mc, float& md)
{
    const float wa = unscale(a, sx);
    const float wc = unscale(c, sy);
    const float qa = unscale(pa, sx);
    const float qb = unscale(pb, sx);
    const float qc = unscale(pc, sy);
    const float qd = unscale(pd, sy);
    const float qdet = qa * qd - qb * qc;
    const float qinv = qdet != 0.0f ? 1.0f / qdet : 0.0f;
    const float lx = (qd * wa - qb * wc) * qinv;
    const float ly = (qa * wc - qc * wa) * qinv;
    const float za = std::atan2(wc, wa);
    float s = 1.0f;
    const bool parentReflects = pa * pd - pb * pc < 0.0f;
    const bool skeletonReflects = (sx < 0.0f) != (sy < 0.0f);
    if (keepReflection && parentReflects != skeletonReflects) {
        s = -s;
    }
    const float r = za + kPi / 2.0f;
    ma = std::cos(za) * sx;
    mb = std::cos(r) * s * sx;
    mc = std::sin(za) * sy;
    md = std::sin(r) * s * sy;
    return atan2Deg(ly, lx);
}

// Rotation, scale and shear (x shear folded into y) of a local 2×2 matrix.
void decomposeLocal(float ra, float rb, float rc, float rd, float& scaleX, float& scaleY, float& rotation,
                    float& shearX, float& shearY)
{
    shearX = 0.0f;
    scaleX = std::sqrt(ra * ra + rc * rc);
    if (scaleX > 0.0001f) {
        // The y scale is the area over the x scale, which leaves out a shear's cos(shearY) as the
        // format's reference does: a sheared bone posed again from its applied transform shrinks
        // along y.
        scaleY = std::abs(ra * rd - rb * rc) / scaleX;
        rotation = atan2Deg(rc, ra);
        shearY = wrapDegrees(atan2Deg(rd, rb) - 90.0f - rotation);
    } else {
        // The x axis has collapsed: the y axis, a quarter turn ahead of it, gives the rotation.
        scaleX = 0.0f;
        scaleY = std::sqrt(rb * rb + rd * rd);
        shearY = 0.0f;
        rotation = wrapDegrees(atan2Deg(rd, rb) - 90.0f);
    }
}

} // namespace

Bone::Bone(const BoneData& boneData, Skeleton& owner, Bone* parentBone)
    : data(boneData), skeleton(owner), parent(parentBone)
{
    setToSetupPose();
}

void Bone::setLocalRotation(float degrees)
{
    rotation = degrees;
    skeleton.markPoseChanged();
}

void Bone::setWorldTransform(float na, float nb, float nc, float nd, float nworldX, float nworldY)
{
    a = na;
    b = nb;
    c = nc;
    d = nd;
    worldX = nworldX;
    worldY = nworldY;
    skeleton.markPoseChanged();
}

void Bone::update(Physics)
{
    updateWorldTransformWith(ax, ay, arotation, ascaleX, ascaleY, ashearX, ashearY);
}

void Bone::updateWorldTransform()
{
    updateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

void Bone::updateWorldTransformWith(float px, float py, float protation, float pscaleX, float pscaleY,
                                    float pshearX, float pshearY)
{
    ax = px;
    ay = py;
    arotation = protation;
    ascaleX = pscaleX;
    ascaleY = pscaleY;
    ashearX = pshearX;
    ashearY = pshearY;

    const float sx = skeleton.scaleX;
    const float sy = skeletonScaleY(skeleton);

    if (!parent) {
        float la = 0.0f;
        float lb = 0.0f;
        float lc = 0.0f;
        float ld = 0.0f;
        localMatrix(protation, pscaleX, pscaleY, pshearX, pshearY, la, lb, lc, ld);
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = px * sx + skeleton.x;
        worldY = py * sy + skeleton.y;
        return;
    }

    float pa = parent->a;
    float pb = parent->b;
    float pc = parent->c;
    float pd = parent->d;
    worldX = pa * px + pb * py + parent->worldX;
    worldY = pc * px + pd * py + parent->worldY;

    switch (inherit) {
    case Inherit::normal: {
        float la = 0.0f;
        float lb = 0.0f;
        float lc = 0.0f;
        float ld = 0.0f;
        localMatrix(protation, pscaleX, pscaleY, pshearX, pshearY, la, lb, lc, ld);
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    }
    case Inherit::onlyTranslation:
        localMatrix(protation, pscaleX, pscaleY, pshearX, pshearY, a, b, c, d);
        break;
    case Inherit::noRotationOrReflection:
        noRotationOrReflectionMatrix(pa, pb, pc, pd, sx, sy, protation, pscaleX, pscaleY, pshearX, pshearY, a,
                                     b, c, d);
        break;
    case Inherit::noScale:
    case Inherit::noScaleOrReflection:
        noScaleMatrix(inherit == Inherit::noScale, pa, pb, pc, pd, sx, sy, protation, pscaleX, pscaleY,
                      pshearX, pshearY, a, b, c, d);
        break;
    }
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

void Bone::setToSetupPose()
{
    x = data.x;
    y = data.y;
    rotation = data.rotation;
    scaleX = data.scaleX;
    scaleY = data.scaleY;
    shearX = data.shearX;
    shearY = data.shearY;
    inherit = data.inherit;
}

void Bone::updateAppliedTransform()
{
    const float sx = skeleton.scaleX;
    const float sy = skeletonScaleY(skeleton);

    // The matrix the local transform was multiplied onto, for the bone's inherit mode.
    float pa = sx;
    float pb = 0.0f;
    float pc = 0.0f;
    float pd = sy;
    float originX = skeleton.x;
    float originY = skeleton.y;
    if (parent) {
        pa = parent->a;
        pb = parent->b;
        pc = parent->c;
        pd = parent->d;
        originX = parent->worldX;
        originY = parent->worldY;
    }
    const float det = pa * pd - pb * pc;
    const float pid = det != 0.0f ? 1.0f / det : 0.0f;
    const float dx = worldX - originX;
    const float dy = worldY - originY;
    ax = (dx * pd - dy * pb) * pid;
    ay = (dy * pa - dx * pc) * pid;

    float ra = 0.0f;
    float rb = 0.0f;
    float rc = 0.0f;
    float rd = 0.0f;
    float extraRotation = 0.0f;
    const auto solve = [&](float ma, float mb, float mc, float md) {
        const float mdet = ma * md - mb * mc;
        const float inv = mdet != 0.0f ? 1.0f / mdet : 0.0f;
        ra = (md * a - mb * c) * inv;
        rb = (md * b - mb * d) * inv;
        rc = (ma * c - mc * a) * inv;
        rd = (ma * d - mc * b) * inv;
    };

    const Inherit mode = parent ? inherit : Inherit::normal;
    switch (mode) {
    case Inherit::normal:
        solve(pa, pb, pc, pd);
        break;
    case Inherit::onlyTranslation:
        solve(sx, 0.0f, 0.0f, sy);
        break;
    case Inherit::noRotationOrReflection: {
        float ma = 0.0f;
        float mb = 0.0f;
        float mc = 0.0f;
        float md = 0.0f;
        noRotationOrReflectionBasis(pa, pb, pc, pd, sx, sy, ma, mb, mc, md);
        solve(ma, mb, mc, md);
        break;
    }
    case Inherit::noScale:
    case Inherit::noScaleOrReflection: {
        float ma = 0.0f;
        float mb = 0.0f;
        float mc = 0.0f;
        float md = 0.0f;
        extraRotation = noScaleBasis(mode == Inherit::noScale, a, c, pa, pb, pc, pd, sx, sy, ma, mb, mc, md);
        solve(ma, mb, mc, md);
        break;
    }
    }

    decomposeLocal(ra, rb, rc, rd, ascaleX, ascaleY, arotation, ashearX, ashearY);
    arotation += extraRotation;
}

float Bone::worldRotationX() const
{
    return atan2Deg(c, a);
}

float Bone::worldRotationY() const
{
    return atan2Deg(d, b);
}

float Bone::worldScaleX() const
{
    return std::sqrt(a * a + c * c);
}

float Bone::worldScaleY() const
{
    return std::sqrt(b * b + d * d);
}

void Bone::worldToLocal(float wx, float wy, float& localX, float& localY) const
{
    const float det = a * d - b * c;
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    const float dx = wx - worldX;
    const float dy = wy - worldY;
    localX = (dx * d - dy * b) * inv;
    localY = (dy * a - dx * c) * inv;
}

void Bone::localToWorld(float lx, float ly, float& wx, float& wy) const
{
    wx = lx * a + ly * b + worldX;
    wy = lx * c + ly * d + worldY;
}

void Bone::worldToParent(float wx, float wy, float& parentX, float& parentY) const
{
    if (parent) {
        parent->worldToLocal(wx, wy, parentX, parentY);
        return;
    }
    const float sx = skeleton.scaleX;
    const float sy = skeletonScaleY(skeleton);
    parentX = unscale(wx - skeleton.x, sx);
    parentY = unscale(wy - skeleton.y, sy);
}

float Bone::worldToLocalRotation(float worldRotation) const
{
    const float sine = sinDeg(worldRotation);
    const float cosine = cosDeg(worldRotation);
    return atan2Deg(a * sine - c * cosine, d * cosine - b * sine) + rotation - shearX;
}

float Bone::localToWorldRotation(float localRotation) const
{
    localRotation -= rotation - shearX;
    const float sine = sinDeg(localRotation);
    const float cosine = cosDeg(localRotation);
    return atan2Deg(cosine * c + sine * d, cosine * a + sine * b);
}

void Bone::rotateWorld(float degrees)
{
    const float cosine = cosDeg(degrees);
    const float sine = sinDeg(degrees);
    const float oa = a;
    const float ob = b;
    a = cosine * oa - sine * c;
    b = cosine * ob - sine * d;
    c = sine * oa + cosine * c;
    d = sine * ob + cosine * d;
}

} // namespace plumora::skeletal
