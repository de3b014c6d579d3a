#include "PlumoraApp/Social/Gifts/DevCourierTuningLayerRow.h"

#include "PlumoraApp/Social/Gifts/FriendGiftCourierTuning.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DevCourierTuningLayerRow {

void add(OverlayLayerRegistry& layers, FriendGiftCourierTuning& tuning)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("devCourierTuning"),
                .listNumber = QStringLiteral("6"),
                .zIndex = 17,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("gifts"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Social/Gifts/DevCourierTuningOverlayView.qml"),
                .model = &tuning,
                .rootCondition = OverlayRootCondition::companionSurfacesMountable},
               tuning, &FriendGiftCourierTuning::holdActiveChanged, &FriendGiftCourierTuning::holdActive);
}

} // namespace plumora::DevCourierTuningLayerRow
