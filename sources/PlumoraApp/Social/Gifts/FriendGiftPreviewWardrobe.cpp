#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Social/Gifts/PlumoraFriendGiftDeliveryModels.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

namespace plumora {

FriendGiftPreviewWardrobe::FriendGiftPreviewWardrobe(const CompanionSceneModel& scene, QObject* parent)
    : QObject(parent), m_scene(scene)
{
}

const std::vector<std::pair<QString, QString>>& FriendGiftPreviewWardrobe::preferredCouriers()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {QStringLiteral("tansy"), QStringLiteral("Tansy")},
        {QStringLiteral("pebble"), QStringLiteral("Pebble")},
        {QStringLiteral("mopwell"), QStringLiteral("Mopwell")},
        {QStringLiteral("waddlo_penguin"), QStringLiteral("Waddlo Penguin")}};
    return list;
}

std::pair<QString, QString> FriendGiftPreviewWardrobe::devPreviewCompanionIdentity(int index) const
{
    const std::vector<CompanionPack>& packs = m_scene.packs();
    std::vector<const CompanionPack*> candidates;
    for (const auto& courier : preferredCouriers()) {
        const QString& id = courier.first;
        const auto found = std::find_if(packs.begin(), packs.end(),
                                        [&](const CompanionPack& pack) { return pack.id() == id; });
        if (found != packs.end())
            candidates.push_back(&*found);
    }
    if (candidates.empty())
        for (const CompanionPack& pack : packs)
            candidates.push_back(&pack);
    const int at = std::max(0, index);
    if (candidates.empty())
        return preferredCouriers().at(std::size_t(at) % preferredCouriers().size());
    const CompanionPack& pack = *candidates.at(std::size_t(at) % candidates.size());
    return {pack.id(), pack.displayName()};
}

QString FriendGiftPreviewWardrobe::devGiftPreviewSelectedCompanionID() const
{
    if (m_companionID) {
        const std::vector<CompanionPack>& packs = m_scene.packs();
        if (std::any_of(packs.begin(), packs.end(),
                        [&](const CompanionPack& pack) { return pack.id() == *m_companionID; }))
            return *m_companionID;
    }
    return devPreviewCompanionIdentity(0).first;
}

const CompanionPack* FriendGiftPreviewWardrobe::devGiftPreviewSelectedPack() const
{
    const QString id = devGiftPreviewSelectedCompanionID();
    for (const CompanionPack& pack : m_scene.packs())
        if (pack.id() == id)
            return &pack;
    return nullptr;
}

const CompanionAccessoryCatalog* FriendGiftPreviewWardrobe::courierCatalog() const
{
    const auto& catalogs = m_scene.accessoryCatalogsByPackID();
    const auto found = catalogs.find(devGiftPreviewSelectedCompanionID());
    return found == catalogs.end() ? nullptr : &found->second;
}

void FriendGiftPreviewWardrobe::setDevGiftPreviewCompanion(const QString& packID)
{
    const std::vector<CompanionPack>& packs = m_scene.packs();
    if (std::none_of(packs.begin(), packs.end(),
                     [&](const CompanionPack& pack) { return pack.id() == packID; }))
        return;
    m_companionID = packID;
    m_accessoryBySlot.clear();
    m_variationByAccessory.clear();
    Q_EMIT changed();
}

QStringList FriendGiftPreviewWardrobe::devGiftPreviewCompanionNames() const
{
    QStringList names;
    for (const CompanionPack& pack : m_scene.packs())
        names.append(pack.displayName());
    return names;
}

int FriendGiftPreviewWardrobe::devGiftPreviewSelectedCompanionIndex() const
{
    const QString id = devGiftPreviewSelectedCompanionID();
    const std::vector<CompanionPack>& packs = m_scene.packs();
    for (std::size_t index = 0; index < packs.size(); ++index)
        if (packs[index].id() == id)
            return int(index);
    return -1;
}

void FriendGiftPreviewWardrobe::setDevGiftPreviewCompanionAt(int index)
{
    const std::vector<CompanionPack>& packs = m_scene.packs();
    if (index >= 0 && std::size_t(index) < packs.size())
        setDevGiftPreviewCompanion(packs[std::size_t(index)].id());
}

void FriendGiftPreviewWardrobe::forgetSlot(const QString& slotID)
{
    const auto chosen = m_accessoryBySlot.find(slotID);
    if (chosen == m_accessoryBySlot.end())
        return;
    m_variationByAccessory.erase(chosen->second);
    m_accessoryBySlot.erase(chosen);
}

void FriendGiftPreviewWardrobe::setDevGiftPreviewAccessory(const std::optional<QString>& accessoryID,
                                                           const QString& slotID)
{
    const CompanionAccessoryCatalog* catalog = courierCatalog();
    if (!catalog)
        return;
    if (!accessoryID) {
        forgetSlot(slotID);
        Q_EMIT changed();
        return;
    }
    const std::optional<CompanionAccessoryManifest> accessory = catalog->accessory(*accessoryID);
    if (!accessory || accessory->slot != slotID)
        return;
    // What the new accessory empties, then whatever already worn would empty its slot.
    for (const QString& disabled : accessory->disabledWearableType)
        forgetSlot(disabled);
    const std::map<QString, QString> snapshot = m_accessoryBySlot;
    for (const auto& [slot, chosenID] : snapshot) {
        const std::optional<CompanionAccessoryManifest> chosen = catalog->accessory(chosenID);
        if (chosen && std::find(chosen->disabledWearableType.begin(), chosen->disabledWearableType.end(),
                                slotID) != chosen->disabledWearableType.end())
            forgetSlot(slot);
    }
    const auto previous = m_accessoryBySlot.find(slotID);
    if (previous != m_accessoryBySlot.end() && previous->second != *accessoryID)
        m_variationByAccessory.erase(previous->second);
    m_accessoryBySlot[slotID] = *accessoryID;
    if (!m_variationByAccessory.contains(*accessoryID) && !accessory->colorVariations.empty())
        m_variationByAccessory[*accessoryID] = accessory->colorVariations.front().id;
    Q_EMIT changed();
}

void FriendGiftPreviewWardrobe::setDevGiftPreviewVariation(const QString& variationID,
                                                           const QString& accessoryID)
{
    const CompanionAccessoryCatalog* catalog = courierCatalog();
    if (!catalog)
        return;
    const std::optional<CompanionAccessoryManifest> accessory = catalog->accessory(accessoryID);
    if (!accessory || std::none_of(accessory->colorVariations.begin(), accessory->colorVariations.end(),
                                   [&](const auto& variation) { return variation.id == variationID; }))
        return;
    m_variationByAccessory[accessoryID] = variationID;
    Q_EMIT changed();
}

std::vector<CompanionAccessoryManifest> FriendGiftPreviewWardrobe::devGiftPreviewSelectedAccessories() const
{
    std::vector<CompanionAccessoryManifest> selected;
    const CompanionAccessoryCatalog* catalog = courierCatalog();
    if (!catalog)
        return selected;
    for (const CompanionAccessorySlotManifest& slot : catalog->slots_) {
        const auto chosen = m_accessoryBySlot.find(slot.id);
        if (chosen == m_accessoryBySlot.end())
            continue;
        if (std::optional<CompanionAccessoryManifest> accessory = catalog->accessory(chosen->second))
            selected.push_back(std::move(*accessory));
    }
    return selected;
}

QStringList FriendGiftPreviewWardrobe::devGiftPreviewAccessorySkinReferences() const
{
    QStringList skins;
    for (const CompanionAccessoryManifest& accessory : devGiftPreviewSelectedAccessories()) {
        if (accessory.colorVariations.empty())
            continue;
        const auto choice = m_variationByAccessory.find(accessory.id);
        auto variation = accessory.colorVariations.begin();
        if (choice != m_variationByAccessory.end()) {
            const auto found =
                std::find_if(accessory.colorVariations.begin(), accessory.colorVariations.end(),
                             [&](const auto& candidate) { return candidate.id == choice->second; });
            if (found != accessory.colorVariations.end())
                variation = found;
        }
        skins.append(variation->skinReference);
    }
    return skins;
}

QSet<QString> FriendGiftPreviewWardrobe::devGiftPreviewSuppressedSpineSlotNames() const
{
    QSet<QString> names;
    for (const CompanionAccessoryManifest& accessory : devGiftPreviewSelectedAccessories())
        for (const QString& slot : accessory.disabledSlots)
            names.insert(slot);
    return names;
}

void FriendGiftPreviewWardrobe::applyTo(PlumoraFriendGiftDeliveryState& state) const
{
    if (devGiftPreviewSelectedCompanionID() != state.gift.senderCompanionID)
        return;
    state.accessorySkinReferences = devGiftPreviewAccessorySkinReferences();
    state.suppressedSpineSlotNames = devGiftPreviewSuppressedSpineSlotNames();
}

} // namespace plumora
