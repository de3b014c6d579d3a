#include "PlumoraSkeletalRuntime/PointAttachment.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/MathUtil.h"

namespace plumora::skeletal {

void PointAttachment::computeWorldPosition(const Bone& bone, float& worldX, float& worldY) const
{
    bone.localToWorld(x, y, worldX, worldY);
}

float PointAttachment::computeWorldRotation(const Bone& bone) const
{
    const float cosine = cosDeg(rotation);
    const float sine = sinDeg(rotation);
    return atan2Deg(cosine * bone.c + sine * bone.d, cosine * bone.a + sine * bone.b);
}

} // namespace plumora::skeletal
