#include "PlumoraApp/Shop/AccessoryWardrobe.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCompanionKit/Models/CompanionPackError.h"

#include <QLoggingCategory>

#include <algorithm>

namespace plumora {

namespace {

Q_LOGGING_CATEGORY(lcWardrobe, "com.plumora.app.accessories")

bool contains(const std::vector<QString>& list, const QString& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Two accessories cannot be worn together when they share a slot or either rules out the
// other's slot.
bool slotsConflict(const CompanionAccessoryManifest& a, const CompanionAccessoryManifest& b)
{
    return a.slot == b.slot || contains(a.disabledWearableType, b.slot) ||
           contains(b.disabledWearableType, a.slot);
}

bool listsVariation(const CompanionAccessoryManifest& accessory, const QString& variationID)
{
    return std::any_of(accessory.colorVariations.begin(), accessory.colorVariations.end(),
                       [&](const auto& variation) { return variation.id == variationID; });
}

} // namespace

AccessoryEquipMissions::~AccessoryEquipMissions() = default;

AccessoryWardrobe::AccessoryWardrobe(Parts parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene), m_userState(parts.userState), m_missions(parts.missions)
{
    connect(&m_scene, &CompanionSceneModel::packsChanged, this, &AccessoryWardrobe::reloadCatalogs);
    connect(&m_scene, &CompanionSceneModel::accessoryCatalogsByPackIDChanged, this,
            &AccessoryWardrobe::wardrobeChanged);
    connect(&m_scene, &CompanionSceneModel::selectedPackChanged, this, &AccessoryWardrobe::wardrobeChanged);
    connect(&m_userState, &UserStateModel::inventoryStateByUserKeyChanged, this,
            &AccessoryWardrobe::wardrobeChanged);
    connect(&m_userState, &UserStateModel::stateUserKeyChanged, this, &AccessoryWardrobe::wardrobeChanged);
    // A newly installed scene, another user's profile or a synchronised outfit: the figure wears
    // what is stored now.
    for (auto changed :
         {&CompanionSceneModel::companionSceneChanged, &CompanionSceneModel::notchCompanionSceneChanged})
        connect(&m_scene, changed, this, &AccessoryWardrobe::applyEquippedAccessoriesToActiveScene);
    connect(&m_userState, &UserStateModel::stateUserKeyChanged, this,
            &AccessoryWardrobe::applyEquippedAccessoriesToActiveScene);
    connect(&m_userState, &UserStateModel::inventoryStateByUserKeyChanged, this,
            &AccessoryWardrobe::applyEquippedAccessoriesToActiveScene);
    reloadCatalogs();
}

void AccessoryWardrobe::reloadCatalogs()
{
    std::map<QString, CompanionAccessoryCatalog> catalogs;
    for (const CompanionPack& pack : m_scene.packs()) {
        try {
            if (auto catalog = pack.loadAccessoryCatalog())
                catalogs.emplace(pack.id(), std::move(*catalog));
        } catch (const CompanionPackError& error) {
            // The pack stays wearable without accessories.
            qCWarning(lcWardrobe) << "accessory catalog of" << pack.id() << "unreadable:" << error.what();
        }
    }
    if (catalogs != m_scene.accessoryCatalogsByPackID())
        m_scene.setAccessoryCatalogsByPackID(std::move(catalogs));
}

bool AccessoryWardrobe::isSelectedPack(const QString& packID) const
{
    const CompanionPack* pack = m_scene.selectedPack();
    return pack && pack->id() == packID;
}

std::optional<CompanionAccessoryCatalog> AccessoryWardrobe::accessoryCatalog(const QString& packID) const
{
    const auto& catalogs = m_scene.accessoryCatalogsByPackID();
    if (const auto found = catalogs.find(packID); found != catalogs.end())
        return found->second;
    return std::nullopt;
}

std::optional<CompanionAccessoryCatalog> AccessoryWardrobe::activeAccessoryCatalog() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    return pack ? accessoryCatalog(pack->id()) : std::nullopt;
}

AccessoryStateSnapshot AccessoryWardrobe::accessoryStateSnapshot(const QString& packID) const
{
    if (!m_userState.stateUserKey())
        return {};
    const PlumoraCompanionInventoryState state = m_userState.inventoryState(packID);
    return {state.equippedAccessoryIDs, state.selectedAccessoryVariations};
}

std::optional<QString> AccessoryWardrobe::selectedAccessoryVariationID(const QString& accessoryID,
                                                                       const QString& packID) const
{
    const AccessoryStateSnapshot snapshot = accessoryStateSnapshot(packID);
    if (const auto stored = snapshot.selectedVariations.find(accessoryID);
        stored != snapshot.selectedVariations.end())
        return stored->second;
    if (const auto catalog = accessoryCatalog(packID))
        if (const auto accessory = catalog->accessory(accessoryID);
            accessory && !accessory->colorVariations.empty())
            return accessory->colorVariations.front().id;
    return std::nullopt;
}

std::optional<CompanionAccessoryColorVariationManifest>
AccessoryWardrobe::selectedAccessoryVariation(const QString& accessoryID, const QString& packID) const
{
    const auto catalog = accessoryCatalog(packID);
    const auto accessory = catalog ? catalog->accessory(accessoryID) : std::nullopt;
    if (!accessory || accessory->colorVariations.empty())
        return std::nullopt;
    const auto chosen = selectedAccessoryVariationID(accessoryID, packID);
    for (const auto& variation : accessory->colorVariations)
        if (chosen && variation.id == *chosen)
            return variation;
    return accessory->colorVariations.front();
}

bool AccessoryWardrobe::isShopAccessoryUnlocked(const QString&, const std::optional<QString>&,
                                                const QString&) const
{
    return true;
}

bool AccessoryWardrobe::hasOwnedAccessories() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    const auto catalog = activeAccessoryCatalog();
    if (!pack || !catalog)
        return false;
    return std::any_of(catalog->accessories.begin(), catalog->accessories.end(), [&](const auto& accessory) {
        return isShopAccessoryUnlocked(accessory.id, selectedAccessoryVariationID(accessory.id, pack->id()),
                                       pack->id());
    });
}

bool AccessoryWardrobe::equipAccessory(const QString& accessoryID, const QString& packID,
                                       const std::optional<QString>& variationID)
{
    const auto catalog = accessoryCatalog(packID);
    const auto accessory = catalog ? catalog->accessory(accessoryID) : std::nullopt;
    if (!accessory)
        return false;
    const std::optional<QString> variation =
        variationID ? variationID : selectedAccessoryVariationID(accessoryID, packID);
    if (!isShopAccessoryUnlocked(accessoryID, variation, packID) || !m_userState.stateUserKey())
        return false;
    m_userState.updateInventoryState(packID, [&](PlumoraCompanionInventoryState& state) {
        std::erase_if(state.equippedAccessoryIDs, [&](const QString& wornID) {
            const auto worn = catalog->accessory(wornID);
            return wornID != accessoryID && worn && slotsConflict(*worn, *accessory);
        });
        state.equippedAccessoryIDs.insert(accessoryID);
        if (variationID && listsVariation(*accessory, *variationID))
            state.selectedAccessoryVariations[accessoryID] = *variationID;
    });
    if (isSelectedPack(packID))
        applyEquippedAccessoriesToActiveScene();
    Q_EMIT outfitChanged(accessoryID);
    // Nothing can be bought yet: every variation worn is one the user was given.
    if (m_missions)
        m_missions->recordAccessoryEquipped(false);
    return true;
}

void AccessoryWardrobe::unequipAccessory(const QString& accessoryID, const QString& packID, bool playReaction)
{
    const bool wasWorn = accessoryStateSnapshot(packID).equippedAccessoryIDs.contains(accessoryID);
    m_userState.updateInventoryState(packID, [&](PlumoraCompanionInventoryState& state) {
        state.equippedAccessoryIDs.erase(accessoryID);
    });
    if (isSelectedPack(packID))
        applyEquippedAccessoriesToActiveScene();
    if (wasWorn && playReaction)
        Q_EMIT outfitChanged(std::nullopt);
}

void AccessoryWardrobe::selectAccessoryVariation(const QString& variationID, const QString& accessoryID,
                                                 const QString& packID)
{
    const auto catalog = accessoryCatalog(packID);
    const auto accessory = catalog ? catalog->accessory(accessoryID) : std::nullopt;
    if (!accessory || !listsVariation(*accessory, variationID))
        return;
    m_userState.updateInventoryState(packID, [&](PlumoraCompanionInventoryState& state) {
        state.selectedAccessoryVariations[accessoryID] = variationID;
    });
    if (isSelectedPack(packID) && accessoryStateSnapshot(packID).equippedAccessoryIDs.contains(accessoryID))
        applyEquippedAccessoriesToActiveScene();
    Q_EMIT outfitChanged(std::nullopt);
}

void AccessoryWardrobe::applyEquippedAccessoriesToActiveScene()
{
    const CompanionPack* pack = m_scene.selectedPack();
    const auto catalog = activeAccessoryCatalog();
    QStringList skins;
    QSet<QString> hiddenSlots;
    if (pack && catalog) {
        const AccessoryStateSnapshot snapshot = accessoryStateSnapshot(pack->id());
        // Catalog order, so the same outfit always combines to the same skin.
        for (const CompanionAccessoryManifest& accessory : catalog->accessories) {
            if (!snapshot.equippedAccessoryIDs.contains(accessory.id))
                continue;
            if (const auto variation = selectedAccessoryVariation(accessory.id, pack->id()))
                skins.append(variation->skinReference);
            for (const QString& slot : accessory.disabledSlots)
                hiddenSlots.insert(slot);
        }
    }
    for (const auto& scene : {m_scene.companionScene(), m_scene.notchCompanionScene()})
        if (scene)
            scene->applyEquippedAccessorySkins(skins, hiddenSlots);
}

void AccessoryWardrobe::setAccessoryDragActive(bool active)
{
    if (m_accessoryDragActive == active)
        return;
    m_accessoryDragActive = active;
    Q_EMIT accessoryDragActiveChanged(active);
}

} // namespace plumora
