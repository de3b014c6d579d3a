#pragma once

#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <set>

namespace plumora {

class CompanionSceneModel;
class UserStateModel;

// What one pack wears for the signed-in user.
struct AccessoryStateSnapshot
{
    std::set<QString> equippedAccessoryIDs;
    // Accessory ID to its chosen colour variation.
    std::map<QString, QString> selectedVariations;
};

// The progression above this library, for which putting an accessory on is care for the active
// companion (with its XP) and counts as the day's accessory mission.
class AccessoryEquipMissions
{
public:
    virtual ~AccessoryEquipMissions();
    // `wasPurchased`: the variation worn was bought in the shop.
    virtual void recordAccessoryEquipped(bool wasPurchased) = 0;
};

// The accessories a companion wears: each pack's catalog, what is equipped in which colour, and
// putting accessories on and off. The choice is kept per user and companion in the user state;
// the selected pack's scenes wear it. The shop's catalog locks nothing yet, so every accessory
// counts as unlocked. Main thread.
class AccessoryWardrobe : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // All outlive the wardrobe. Without `missions` (a wardrobe tested alone) an equip counts for
    // no mission.
    struct Parts
    {
        CompanionSceneModel& scene;
        UserStateModel& userState;
        AccessoryEquipMissions* missions = nullptr;
    };

    explicit AccessoryWardrobe(Parts parts, QObject* parent = nullptr);

    const AccessoryEquipMissions* missions() const { return m_missions; }

    // The selected pack's catalog; none without a pack or when the pack ships none.
    std::optional<CompanionAccessoryCatalog> activeAccessoryCatalog() const;
    std::optional<CompanionAccessoryCatalog> accessoryCatalog(const QString& packID) const;
    // Empty without a signed-in user or any state for the pack.
    AccessoryStateSnapshot accessoryStateSnapshot(const QString& packID) const;
    // The stored choice (kept even when the catalog no longer lists it), else the accessory's
    // first colour variation, else none.
    std::optional<QString> selectedAccessoryVariationID(const QString& accessoryID,
                                                        const QString& packID) const;
    // The variation of that ID, else the first one; none for an accessory not in the catalog.
    std::optional<CompanionAccessoryColorVariationManifest>
    selectedAccessoryVariation(const QString& accessoryID, const QString& packID) const;
    bool isShopAccessoryUnlocked(const QString& accessoryID, const std::optional<QString>& variationID,
                                 const QString& packID) const;
    // The selected pack has an accessory the user may wear in its selected colour.
    bool hasOwnedAccessories() const;

    // Puts an accessory of the pack's catalog on, taking off those whose slots conflict with it,
    // in the given variation when the accessory lists it (else its selected one). Answers whether
    // it is now worn; an accessory the catalog does not list changes nothing.
    bool equipAccessory(const QString& accessoryID, const QString& packID,
                        const std::optional<QString>& variationID = std::nullopt);
    // `playReaction` says whether the user took it off (not a slot conflict).
    void unequipAccessory(const QString& accessoryID, const QString& packID, bool playReaction);
    // Records a colour of an accessory the catalog lists with that variation; does not equip it.
    void selectAccessoryVariation(const QString& variationID, const QString& accessoryID,
                                  const QString& packID);

    // The selected pack's equipped skins and hidden skeleton slots on its installed scenes.
    void applyEquippedAccessoriesToActiveScene();

    // Whether one of our tiles is being dragged toward the figure: the figure takes the drop
    // while it is, wherever the pointer is.
    bool isAccessoryDragActive() const { return m_accessoryDragActive; }
    void setAccessoryDragActive(bool active);

Q_SIGNALS:
    // The catalogs, the equipped set or a variation choice changed.
    void wardrobeChanged();
    // The user changed the outfit (put on, took off or recoloured an accessory); the accessory
    // put on is named, none otherwise.
    void outfitChanged(const std::optional<QString>& putOnAccessoryID);
    void accessoryDragActiveChanged(bool active);

private:
    void reloadCatalogs();
    bool isSelectedPack(const QString& packID) const;

    CompanionSceneModel& m_scene;
    UserStateModel& m_userState;
    bool m_accessoryDragActive = false;
    AccessoryEquipMissions* const m_missions;
};

} // namespace plumora
