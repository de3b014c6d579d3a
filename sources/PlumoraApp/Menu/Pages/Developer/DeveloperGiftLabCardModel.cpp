#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabCardModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabReadouts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDevPreview.h"
#include "PlumoraApp/Social/Gifts/FriendGiftPreviewWardrobe.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <QVariantMap>

namespace plumora {

namespace Readouts = DeveloperGiftLabReadouts;

DeveloperGiftLabCardModel::DeveloperGiftLabCardModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.flow, &FriendGiftDeliveryFlow::activeFriendGiftDeliveryChanged, this,
            &DeveloperGiftLabCardModel::presentedChanged);
    connect(&m_parts.preview, &FriendGiftDevPreview::previewChanged, this,
            &DeveloperGiftLabCardModel::presentedChanged);
    connect(&m_parts.wardrobe, &FriendGiftPreviewWardrobe::changed, this,
            &DeveloperGiftLabCardModel::wardrobeChanged);
    connect(&m_parts.scene, &CompanionSceneModel::packsChanged, this,
            &DeveloperGiftLabCardModel::wardrobeChanged);
    connect(&m_parts.scene, &CompanionSceneModel::accessoryCatalogsByPackIDChanged, this,
            &DeveloperGiftLabCardModel::wardrobeChanged);
    connect(&m_parts.tuning, &FriendGiftCourierTuning::tuningChanged, this,
            &DeveloperGiftLabCardModel::tuningChanged);
    connect(&m_parts.tuning, &FriendGiftCourierTuning::holdActiveChanged, this,
            &DeveloperGiftLabCardModel::tuningChanged);
    // The walk line's base drop is the selected companion's.
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &DeveloperGiftLabCardModel::tuningChanged);
}

namespace {

const std::optional<PlumoraFriendGiftDeliveryState>& presented(const FriendGiftDevPreview& preview,
                                                               const FriendGiftDeliveryFlow& flow)
{
    return preview.devFriendGiftDeliveryPreview() ? preview.devFriendGiftDeliveryPreview()
                                                  : flow.activeFriendGiftDelivery();
}

} // namespace

QString DeveloperGiftLabCardModel::phaseChip() const
{
    return Readouts::phaseChip(presented(m_parts.preview, m_parts.flow));
}

QString DeveloperGiftLabCardModel::senderChip() const
{
    return Readouts::senderChip(presented(m_parts.preview, m_parts.flow));
}

QString DeveloperGiftLabCardModel::rewardChip() const
{
    return Readouts::rewardChip(presented(m_parts.preview, m_parts.flow));
}

QString DeveloperGiftLabCardModel::surfaceChip() const
{
    return Readouts::surfaceChip(m_parts.preview.devFriendGiftDeliveryPreview().has_value(),
                                 presented(m_parts.preview, m_parts.flow).has_value());
}

QStringList DeveloperGiftLabCardModel::courierNames() const
{
    return m_parts.wardrobe.devGiftPreviewCompanionNames();
}

int DeveloperGiftLabCardModel::courierIndex() const
{
    return m_parts.wardrobe.devGiftPreviewSelectedCompanionIndex();
}

bool DeveloperGiftLabCardModel::hasWardrobe() const
{
    const CompanionAccessoryCatalog* catalog = m_parts.wardrobe.courierCatalog();
    return catalog && !catalog->accessories.empty();
}

QVariantList DeveloperGiftLabCardModel::wardrobeSlots() const
{
    QVariantList rows;
    if (!hasWardrobe())
        return rows;
    const CompanionAccessoryCatalog& catalog = *m_parts.wardrobe.courierCatalog();
    const auto& bySlot = m_parts.wardrobe.accessoryIDBySlot();
    const auto& variations = m_parts.wardrobe.variationIDByAccessory();
    for (const CompanionAccessorySlotManifest& slot : catalog.slots_) {
        QStringList options{QStringLiteral("None")};
        int selected = 0;
        const auto chosenID = bySlot.find(slot.id);
        std::optional<CompanionAccessoryManifest> chosen;
        for (const CompanionAccessoryManifest& accessory : catalog.accessories) {
            if (accessory.slot != slot.id)
                continue;
            options.append(accessory.displayName);
            if (chosenID != bySlot.end() && accessory.id == chosenID->second) {
                selected = int(options.size()) - 1;
                chosen = accessory;
            }
        }
        if (chosenID != bySlot.end() && !chosen)
            selected = -1;
        QStringList variationNames;
        int variationIndex = 0;
        if (chosen && chosen->colorVariations.size() >= 2) {
            const auto stored = variations.find(chosen->id);
            for (std::size_t index = 0; index < chosen->colorVariations.size(); ++index) {
                variationNames.append(chosen->colorVariations[index].displayName);
                if (stored != variations.end() && chosen->colorVariations[index].id == stored->second)
                    variationIndex = int(index);
            }
        }
        rows.append(QVariantMap{{QStringLiteral("slotID"), slot.id},
                                {QStringLiteral("title"), slot.displayName},
                                {QStringLiteral("options"), options},
                                {QStringLiteral("selectedIndex"), selected},
                                {QStringLiteral("variations"), variationNames},
                                {QStringLiteral("variationIndex"), variationIndex}});
    }
    return rows;
}

bool DeveloperGiftLabCardModel::holdActive() const
{
    return m_parts.tuning.holdActive();
}

double DeveloperGiftLabCardModel::lineDrop() const
{
    return m_parts.tuning.lineDropAdjustment();
}

double DeveloperGiftLabCardModel::scale() const
{
    return m_parts.tuning.scaleMultiplier();
}

double DeveloperGiftLabCardModel::offset() const
{
    return m_parts.tuning.horizontalOffset();
}

double DeveloperGiftLabCardModel::baseWalkLineDrop() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return DesktopStageMath::courierWalkLineDrop(pack ? std::optional(pack->id()) : std::nullopt);
}

QString DeveloperGiftLabCardModel::walkLineText() const
{
    return Readouts::walkLineText(baseWalkLineDrop(), lineDrop());
}

QString DeveloperGiftLabCardModel::walkLineAccessibilityValue() const
{
    return Readouts::walkLineAccessibilityValue(baseWalkLineDrop(), lineDrop());
}

int DeveloperGiftLabCardModel::walkLineLegendIndex() const
{
    return Readouts::legendIndex(lineDrop(), 0, 0.5);
}

QString DeveloperGiftLabCardModel::sizeText() const
{
    return Readouts::sizeText(scale());
}

QString DeveloperGiftLabCardModel::sizeAccessibilityValue() const
{
    return Readouts::sizeAccessibilityValue(scale());
}

int DeveloperGiftLabCardModel::sizeLegendIndex() const
{
    return Readouts::legendIndex(scale(), 1.0, 0.01);
}

QString DeveloperGiftLabCardModel::positionText() const
{
    return Readouts::positionText(offset());
}

QString DeveloperGiftLabCardModel::positionAccessibilityValue() const
{
    return Readouts::positionAccessibilityValue(offset());
}

int DeveloperGiftLabCardModel::positionLegendIndex() const
{
    return Readouts::legendIndex(offset(), 0, 0.5);
}

void DeveloperGiftLabCardModel::preview(const QString& preset)
{
    if (const std::optional<PlumoraDevFriendGiftPreviewPreset> chosen =
            fromRawValue<PlumoraDevFriendGiftPreviewPreset>(preset))
        m_parts.preview.previewFriendGiftDelivery(*chosen);
}

void DeveloperGiftLabCardModel::clearPreview()
{
    m_parts.preview.clearDevFriendGiftPreview(QStringLiteral("Cleared gift preview"));
}

void DeveloperGiftLabCardModel::sendMarker()
{
    m_parts.preview.devAppendGiftSendMarker();
}

void DeveloperGiftLabCardModel::toggleHold()
{
    m_parts.tuning.toggleDevCourierHold();
    if (m_parts.tuning.holdActive()) {
        const CompanionPack* pack = m_parts.scene.selectedPack();
        const QString name = pack ? pack->displayName() : QStringLiteral("Companion");
        m_parts.status.setStatusMessage(QStringLiteral("Holding ") + name +
                                        QStringLiteral("'s overlay at the walk line"));
    } else {
        m_parts.status.setStatusMessage(QStringLiteral("Released the tuning overlay"));
    }
}

void DeveloperGiftLabCardModel::resetTuning()
{
    m_parts.tuning.resetDevCourierTuning();
    m_parts.status.setStatusMessage(QStringLiteral("Reset courier tuning to defaults"));
}

void DeveloperGiftLabCardModel::chooseCourier(int index)
{
    m_parts.wardrobe.setDevGiftPreviewCompanionAt(index);
}

void DeveloperGiftLabCardModel::chooseAccessory(const QString& slotID, int index)
{
    const CompanionAccessoryCatalog* catalog = m_parts.wardrobe.courierCatalog();
    if (!catalog)
        return;
    if (index <= 0) {
        m_parts.wardrobe.setDevGiftPreviewAccessory(std::nullopt, slotID);
        return;
    }
    int seen = 0;
    for (const CompanionAccessoryManifest& accessory : catalog->accessories)
        if (accessory.slot == slotID && ++seen == index) {
            m_parts.wardrobe.setDevGiftPreviewAccessory(accessory.id, slotID);
            return;
        }
}

void DeveloperGiftLabCardModel::chooseVariation(const QString& slotID, int index)
{
    const CompanionAccessoryCatalog* catalog = m_parts.wardrobe.courierCatalog();
    const auto& bySlot = m_parts.wardrobe.accessoryIDBySlot();
    const auto chosen = bySlot.find(slotID);
    if (!catalog || chosen == bySlot.end())
        return;
    const std::optional<CompanionAccessoryManifest> accessory = catalog->accessory(chosen->second);
    if (accessory && index >= 0 && std::size_t(index) < accessory->colorVariations.size())
        m_parts.wardrobe.setDevGiftPreviewVariation(accessory->colorVariations[std::size_t(index)].id,
                                                    accessory->id);
}

void DeveloperGiftLabCardModel::setLineDrop(double points)
{
    m_parts.tuning.setLineDropAdjustment(points);
}

void DeveloperGiftLabCardModel::setScale(double multiplier)
{
    m_parts.tuning.setScaleMultiplier(multiplier);
}

void DeveloperGiftLabCardModel::setOffset(double points)
{
    m_parts.tuning.setHorizontalOffset(points);
}

} // namespace plumora
