#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraNookPoint);
PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraNookSize);

std::optional<PlumoraNookSide> nookSide(const QString& slotID)
{
    if (slotID.startsWith(u"left-"))
        return PlumoraNookSide::left;
    if (slotID.startsWith(u"right-"))
        return PlumoraNookSide::right;
    return std::nullopt;
}

const PlumoraNookResource& PlumoraNookFurnitureItem::assetForSide(std::optional<PlumoraNookSide> side) const
{
    if (side)
        if (const auto found = assetBySide.find(*side); found != assetBySide.end())
            return found->second;
    return this->asset;
}

PlumoraNookSize PlumoraNookSlot::frameSize(double surfaceWidth, double surfaceHeight) const
{
    const double width = size.width * surfaceWidth;
    if (aspectRatio && *aspectRatio > 0)
        return {width, width / *aspectRatio};
    return {width, size.height * surfaceHeight};
}

const PlumoraNookSlot* PlumoraNookScene::slot(const QString& slotID) const
{
    for (const PlumoraNookSlot& candidate : slotList)
        if (candidate.id == slotID)
            return &candidate;
    return nullptr;
}

const PlumoraNookFurnitureItem* PlumoraNookScene::furnitureItem(const std::optional<QString>& itemID) const
{
    if (!itemID)
        return nullptr;
    for (const PlumoraNookFurnitureItem& item : furnitureItems)
        if (item.id == *itemID)
            return &item;
    return nullptr;
}

std::vector<PlumoraNookFurnitureKind> PlumoraNookScene::editorKinds() const
{
    std::set<PlumoraNookFurnitureKind> present;
    for (const PlumoraNookFurnitureItem& item : furnitureItems)
        present.insert(item.kind);
    std::vector<PlumoraNookFurnitureKind> kinds;
    for (const PlumoraNookFurnitureKind kind : allCases<PlumoraNookFurnitureKind>)
        if (present.contains(kind))
            kinds.push_back(kind);
    return kinds;
}

const PlumoraNookSlot* PlumoraNookScene::firstSlot(PlumoraNookFurnitureKind accepting) const
{
    for (const PlumoraNookSlot& candidate : slotList)
        if (candidate.accepts(accepting))
            return &candidate;
    return nullptr;
}

std::vector<PlumoraNookSlot>
PlumoraNookScene::activeSlots(const PlumoraCompanionNookCustomizationState& state) const
{
    std::vector<PlumoraNookSlot> active;
    for (const PlumoraNookSlot& candidate : slotList)
        if (state.isUnlocked(candidate, *this))
            active.push_back(candidate);
    return active;
}

} // namespace plumora
