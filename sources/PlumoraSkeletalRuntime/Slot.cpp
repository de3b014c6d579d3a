#include "PlumoraSkeletalRuntime/Slot.h"

#include "PlumoraSkeletalRuntime/Bone.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/VertexAttachment.h"

namespace plumora::skeletal {

Slot::Slot(const SlotData& slotData, Bone& slotBone) : data(slotData), bone(slotBone)
{
    setToSetupPose();
}

void Slot::setAttachment(Attachment* attachment)
{
    if (attachment == m_attachment) {
        return;
    }
    const auto* oldVertex = dynamic_cast<const VertexAttachment*>(m_attachment);
    const auto* newVertex = dynamic_cast<const VertexAttachment*>(attachment);
    if (!oldVertex || !newVertex || oldVertex->timelineAttachment != newVertex->timelineAttachment) {
        if (!deform.empty()) {
            deform.clear();
            ++deformSerial;
        }
    }
    m_attachment = attachment;
    sequenceIndex = -1;
}

void Slot::setToSetupPose()
{
    color = data.color;
    darkColor = data.darkColor;
    hasDarkColor = data.hasDarkColor;
    if (data.attachmentName.empty()) {
        setAttachment(nullptr);
    } else {
        m_attachment = nullptr;
        setAttachment(bone.skeleton.getAttachment(data.index, data.attachmentName));
    }
}

} // namespace plumora::skeletal
