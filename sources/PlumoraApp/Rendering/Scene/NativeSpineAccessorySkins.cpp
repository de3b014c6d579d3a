#include "PlumoraApp/Rendering/Scene/NativeSpineAccessorySkins.h"

#include "PlumoraSkeletalRuntime/MeshAttachment.h"
#include "PlumoraSkeletalRuntime/RegionAttachment.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/Skin.h"
#include "PlumoraSkeletalRuntime/Slot.h"

namespace plumora {

namespace {

constexpr const char* kCombinedSkinName = "plumora-combined";
constexpr const char* kAccessoryFolderMarker = "accessories";

// Whether an accessory attachment is drawn from the atlas's accessory folder, which lets it win
// over the base skin's attachment of the same name.
bool isAccessoryFolderAttachment(const skeletal::Attachment& attachment)
{
    const std::string* path = nullptr;
    if (attachment.type() == skeletal::AttachmentType::region)
        path = &static_cast<const skeletal::RegionAttachment&>(attachment).path;
    else if (attachment.type() == skeletal::AttachmentType::mesh)
        path = &static_cast<const skeletal::MeshAttachment&>(attachment).path;
    if (!path || path->empty())
        return false;
    const QStringList parts = QString::fromStdString(*path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.contains(QLatin1String(kAccessoryFolderMarker));
}

} // namespace

NativeSpineAccessorySkins::NativeSpineAccessorySkins(std::optional<QString> baseSkinName)
    : m_baseSkinName(std::move(baseSkinName))
{
}

NativeSpineAccessorySkins::~NativeSpineAccessorySkins() = default;

bool NativeSpineAccessorySkins::wears(const QStringList& references,
                                      const QSet<QString>& suppressedSlots) const
{
    return references == m_references && suppressedSlots == m_suppressedSlots;
}

void NativeSpineAccessorySkins::combine(skeletal::Skeleton& skeleton, const skeletal::SkeletonData& data,
                                        const QStringList& references, const QSet<QString>& suppressedSlots)
{
    ++m_serial;
    if (references.isEmpty() && suppressedSlots.isEmpty()) {
        const bool baseSet = m_baseSkinName && skeleton.setSkin(m_baseSkinName->toStdString());
        // Without a base skin to put on, the skeleton must not keep wearing the skin about to go.
        if (!baseSet && m_combined && skeleton.skin() == m_combined.get())
            skeleton.setSkin(nullptr);
        skeleton.setSlotsToSetupPose();
        m_combined.reset();
        m_references = references;
        m_suppressedSlots = suppressedSlots;
        return;
    }

    auto combined = std::make_unique<skeletal::Skin>(kCombinedSkinName);
    std::vector<const skeletal::Skin*> accessories;
    for (const QString& reference : references) {
        if (const skeletal::Skin* skin = data.findSkin(reference.toStdString()))
            accessories.push_back(skin);
    }
    for (const skeletal::Skin* accessory : accessories)
        combined->addSkin(*accessory);
    if (m_baseSkinName) {
        if (const skeletal::Skin* base = data.findSkin(m_baseSkinName->toStdString()))
            combined->addSkin(*base);
    }

    // The base skin wins every shared key above; an attachment from the accessory folder takes
    // the slot's setup attachment back from it.
    for (const auto& slot : data.slotList) {
        const std::string& setupName = slot->attachmentName;
        if (setupName.empty())
            continue;
        for (const skeletal::Skin* accessory : accessories) {
            std::shared_ptr<skeletal::Attachment> attachment =
                accessory->sharedAttachment(slot->index, setupName);
            if (attachment && isAccessoryFolderAttachment(*attachment))
                combined->setAttachment(slot->index, setupName, std::move(attachment));
        }
    }

    for (const QString& suppressed : suppressedSlots) {
        if (const skeletal::SlotData* slot = data.findSlot(suppressed.toStdString()))
            combined->removeAttachment(slot->index, slot->name);
    }

    skeleton.setSkin(combined.get());
    skeleton.setSlotsToSetupPose();
    m_combined = std::move(combined);
    m_references = references;
    m_suppressedSlots = suppressedSlots;
    emptySuppressedSlots(skeleton);
}

void NativeSpineAccessorySkins::emptySuppressedSlots(skeletal::Skeleton& skeleton) const
{
    for (const QString& suppressed : m_suppressedSlots)
        if (skeletal::Slot* slot = skeleton.findSlot(suppressed.toStdString());
            slot && slot->attachment() && slot->attachment()->name() == slot->data.name)
            slot->setAttachment(nullptr);
}

void NativeSpineAccessorySkins::putOn(skeletal::Skeleton& skeleton) const
{
    if (m_combined)
        skeleton.setSkin(m_combined.get());
    else if (m_baseSkinName)
        skeleton.setSkin(m_baseSkinName->toStdString());
}

std::unique_ptr<skeletal::Skin> NativeSpineAccessorySkins::release()
{
    return std::move(m_combined);
}

} // namespace plumora
