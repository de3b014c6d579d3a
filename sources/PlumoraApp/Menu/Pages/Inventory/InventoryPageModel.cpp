#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Inventory/AccessoryTileLook.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryAccessorySections.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryFoodCards.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Shop/AccessoryDragPayload.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

namespace {

bool catalogHasAccessories(const std::optional<CompanionAccessoryCatalog>& catalog)
{
    return catalog && !catalog->accessories.empty();
}

} // namespace

InventoryPageModel::InventoryPageModel(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    connect(&m_parts.wardrobe, &AccessoryWardrobe::wardrobeChanged, this, &InventoryPageModel::rebuild);
    connect(&m_parts.userState, &UserStateModel::inventoryLedgerStateByUserKeyChanged, this,
            &InventoryPageModel::rebuild);
    connect(&m_parts.settings, &AppSettingsModel::featureFlagsChanged, this, &InventoryPageModel::rebuild);
    connect(&m_parts.access, &AccessModel::userProfileChanged, this, &InventoryPageModel::rebuild);
    connect(&m_parts.menu, &MenuRoutingModel::activeInventoryTabChanged, this, &InventoryPageModel::changed);
    rebuild();
}

QString InventoryPageModel::title() const
{
    return m_parts.scene.selectedPackDisplayName() + QStringLiteral("'s Items");
}

QString InventoryPageModel::activeTab() const
{
    return rawValue(m_parts.menu.activeInventoryTab());
}

QStringList InventoryPageModel::visibleTabs() const
{
    QStringList tabs{rawValue(PlumoraInventoryTab::accessories)};
    if (m_parts.settings.featureFlags().food == PlumoraFeatureAvailability::enabled)
        tabs.append(rawValue(PlumoraInventoryTab::food));
    // The nooks tab is reached from the row, so it shows there unless nooks are off.
    if (m_parts.settings.featureFlags().nooks != PlumoraFeatureAvailability::off)
        tabs.append(rawValue(PlumoraInventoryTab::nooks));
    return tabs;
}

bool InventoryPageModel::showsCollection() const
{
    return m_parts.settings.featureFlags().accessoryParts == PlumoraFeatureAvailability::enabled;
}

QString InventoryPageModel::accessoriesContent() const
{
    // Nothing locks an accessory behind the shop's ownership yet, so the page waits for no
    // shop load: the loading line never stays up.
    const bool gatingPending = accessoryGatingPending(m_parts.settings.featureFlags().tokenShop,
                                                      m_parts.access.isAuthenticated(), true, false);
    switch (inventoryAccessoriesContent(catalogHasAccessories(m_parts.wardrobe.activeAccessoryCatalog()),
                                        gatingPending, m_parts.wardrobe.hasOwnedAccessories())) {
    case InventoryAccessoriesContent::emptyWardrobe:
        return QStringLiteral("emptyWardrobe");
    case InventoryAccessoriesContent::loading:
        return QStringLiteral("loading");
    case InventoryAccessoriesContent::grid:
        return QStringLiteral("grid");
    case InventoryAccessoriesContent::noneOwned:
        return QStringLiteral("noneOwned");
    }
    return {};
}

QString InventoryPageModel::noneOwnedSubtitleText() const
{
    return noneOwnedSubtitle(m_parts.settings.featureFlags().tokenShop);
}

bool InventoryPageModel::nooksComingSoon() const
{
    return m_parts.settings.featureFlags().nooks == PlumoraFeatureAvailability::off;
}

QString InventoryPageModel::tabTitle(const QString& tab) const
{
    switch (fromRawValue<PlumoraInventoryTab>(tab).value_or(PlumoraInventoryTab::accessories)) {
    case PlumoraInventoryTab::accessories:
        return QStringLiteral("Accessories");
    case PlumoraInventoryTab::food:
        return QStringLiteral("Food");
    case PlumoraInventoryTab::nooks:
        return QStringLiteral("Nooks");
    }
    return {};
}

void InventoryPageModel::selectTab(const QString& tab)
{
    if (const auto known = fromRawValue<PlumoraInventoryTab>(tab))
        m_parts.menu.setActiveInventoryTab(*known);
}

void InventoryPageModel::toggleAccessory(const QString& packID, const QString& accessoryID)
{
    // Read afresh: the view's tile may be a rebuild behind.
    if (m_parts.wardrobe.accessoryStateSnapshot(packID).equippedAccessoryIDs.contains(accessoryID))
        m_parts.wardrobe.unequipAccessory(accessoryID, packID, true);
    else
        m_parts.wardrobe.equipAccessory(accessoryID, packID);
}

void InventoryPageModel::selectVariation(const QString& variationID, const QString& accessoryID,
                                         const QString& packID)
{
    m_parts.wardrobe.selectAccessoryVariation(variationID, accessoryID, packID);
}

void InventoryPageModel::setAccessoryDragActive(bool active)
{
    m_parts.wardrobe.setAccessoryDragActive(active);
}

void InventoryPageModel::feed(const QString& food)
{
    if (const auto known = fromRawValue<PlumoraInventoryFood>(food))
        m_parts.feeding.feedInventoryFood(*known);
}

void InventoryPageModel::rebuild()
{
    QObject* previous = m_items;
    m_items = new QObject(this);
    rebuildSections();
    rebuildFoodCards();
    Q_EMIT changed();
    // The views still hold the old items until they take the new lists.
    if (previous)
        previous->deleteLater();
}

void InventoryPageModel::rebuildSections()
{
    m_sections.clear();
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const auto catalog = m_parts.wardrobe.activeAccessoryCatalog();
    if (!pack || !catalogHasAccessories(catalog))
        return;
    const QString packID = pack->id();
    const std::set<QString> equipped = m_parts.wardrobe.accessoryStateSnapshot(packID).equippedAccessoryIDs;
    const auto unlocked = [&](const CompanionAccessoryManifest& accessory) {
        return m_parts.wardrobe.isShopAccessoryUnlocked(
            accessory.id, m_parts.wardrobe.selectedAccessoryVariationID(accessory.id, packID), packID);
    };
    for (const InventoryAccessorySection& section :
         inventoryAccessorySections(*catalog, packID, equipped, unlocked)) {
        auto* item = new InventoryAccessorySectionItem(m_items);
        item->heading = section.heading;
        for (const CompanionAccessoryManifest& accessory : section.accessories)
            item->tiles.append(makeTile(accessory, *pack, equipped, item));
        m_sections.append(item);
    }
}

InventoryAccessoryTile* InventoryPageModel::makeTile(const CompanionAccessoryManifest& accessory,
                                                     const CompanionPack& pack,
                                                     const std::set<QString>& equipped, QObject* parent)
{
    auto* tile = new InventoryAccessoryTile(parent);
    const auto variation = m_parts.wardrobe.selectedAccessoryVariation(accessory.id, pack.id());
    tile->packID = pack.id();
    tile->accessoryID = accessory.id;
    tile->displayName = accessory.displayName;
    tile->equipped = equipped.contains(accessory.id);
    tile->haloColor =
        AccessoryTileLook::haloColor(variation ? std::optional(variation->rarity) : std::nullopt);
    tile->mythic = variation && variation->rarity == CompanionAccessoryRarity::mythic;
    tile->hoverKey = AccessoryTileLook::hoverKey(pack.id(), accessory.id);
    if (variation) {
        tile->thumbnail =
            DeferredThumbnail([this, pack, accessoryID = accessory.id, variationID = variation->id] {
                return m_thumbnails.thumbnail(pack, accessoryID, variationID).value_or(QImage());
            });
        tile->dragData = AccessoryDragPayload{pack.id(), accessory.id, variation->id}.toJsonText();
    }
    const std::vector<int> rows = AccessoryTileLook::dotRowLengths(int(accessory.colorVariations.size()));
    int index = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (int inRow = 0; inRow < rows[row]; ++inRow, ++index) {
            const auto& each = accessory.colorVariations[std::size_t(index)];
            auto* dot = new InventoryAccessoryDot(tile);
            dot->variationID = each.id;
            dot->displayName = each.displayName;
            dot->color = AccessoryTileLook::swatchColor(each.swatchColor);
            dot->selected = variation && variation->id == each.id;
            (row == 0 ? tile->firstDotRow : tile->secondDotRow).append(dot);
        }
    }
    return tile;
}

void InventoryPageModel::rebuildFoodCards()
{
    m_foodCards.clear();
    const auto cards = inventoryFoodCards(
        [this](PlumoraInventoryFood food) { return m_parts.userState.inventoryFoodQuantity(food); });
    for (const InventoryFoodCard& card : cards) {
        auto* item = new InventoryFoodCardItem(m_items);
        item->food = rawValue(card.food);
        item->name = card.name;
        item->symbol = card.symbol;
        item->empty = card.empty;
        item->countText = card.countText;
        item->badgeTitle = card.badgeTitle;
        item->hoverKey = QStringLiteral("inventory-food-") + item->food;
        m_foodCards.append(item);
    }
}

} // namespace plumora
