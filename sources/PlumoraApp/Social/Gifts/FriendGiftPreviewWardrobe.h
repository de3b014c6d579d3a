#pragma once

#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace plumora {

class CompanionPack;
class CompanionSceneModel;
struct PlumoraFriendGiftDeliveryState;

// The developer preview's courier: which installed companion carries a made-up gift, and what it
// wears (an accessory per slot, a colour per accessory), with the catalog's slot conflicts. The
// choice lasts as long as the program; choosing another courier empties the wardrobe. Main
// thread.
class FriendGiftPreviewWardrobe : public QObject
{
    Q_OBJECT

public:
    explicit FriendGiftPreviewWardrobe(const CompanionSceneModel& scene, QObject* parent = nullptr);

    // The preferred couriers, in order; the last is the catalogue's penguin.
    static const std::vector<std::pair<QString, QString>>& preferredCouriers();

    // Pack ID and display name of the `index`th courier: among the installed preferred ones, else
    // among all installed packs, else from the preference list itself.
    std::pair<QString, QString> devPreviewCompanionIdentity(int index) const;
    // The chosen courier while it is installed, else the first of the identities above.
    QString devGiftPreviewSelectedCompanionID() const;
    const CompanionPack* devGiftPreviewSelectedPack() const;
    // The courier's catalog; none when its pack ships none.
    const CompanionAccessoryCatalog* courierCatalog() const;

    const std::map<QString, QString>& accessoryIDBySlot() const { return m_accessoryBySlot; }
    const std::map<QString, QString>& variationIDByAccessory() const { return m_variationByAccessory; }

    // An installed pack only; resets the wardrobe, even for the courier already chosen.
    void setDevGiftPreviewCompanion(const QString& packID);
    // The courier pickers' entries: every installed pack's display name in the library's order,
    // the chosen courier's entry (-1 while it is not installed), and choosing an entry.
    QStringList devGiftPreviewCompanionNames() const;
    int devGiftPreviewSelectedCompanionIndex() const;
    void setDevGiftPreviewCompanionAt(int index);
    // None clears the slot (and its accessory's colour); an accessory takes off what conflicts
    // with it and starts in its first colour unless one was chosen before.
    void setDevGiftPreviewAccessory(const std::optional<QString>& accessoryID, const QString& slotID);
    void setDevGiftPreviewVariation(const QString& variationID, const QString& accessoryID);

    // The chosen accessories in the catalog's slot order.
    std::vector<CompanionAccessoryManifest> devGiftPreviewSelectedAccessories() const;
    // Each chosen accessory's skin in its chosen colour, else its first.
    QStringList devGiftPreviewAccessorySkinReferences() const;
    QSet<QString> devGiftPreviewSuppressedSpineSlotNames() const;
    // Dresses `state`'s courier when it is the preview courier; another sender stays bare.
    void applyTo(PlumoraFriendGiftDeliveryState& state) const;

Q_SIGNALS:
    void changed();

private:
    void forgetSlot(const QString& slotID);

    const CompanionSceneModel& m_scene;
    std::optional<QString> m_companionID;
    std::map<QString, QString> m_accessoryBySlot;
    std::map<QString, QString> m_variationByAccessory;
};

} // namespace plumora
