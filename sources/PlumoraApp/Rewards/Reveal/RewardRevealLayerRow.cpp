#include "PlumoraApp/Rewards/Reveal/RewardRevealLayerRow.h"

#include "PlumoraApp/Rewards/Reveal/RewardRevealOverlayModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::RewardRevealLayerRow {

void add(OverlayLayerRegistry& layers, const AppSettingsModel& settings, RewardRevealOverlayModel& reveal)
{
    layers.addWhile({.place = OverlayLayerPlace::root,
                     .name = QStringLiteral("rewardReveal"),
                     .listNumber = QStringLiteral("9"),
                     .zIndex = 19,
                     .hits = OverlayLayerHits::own,
                     .owner = QStringLiteral("rewards"),
                     .file = QStringLiteral("qrc:/qt/qml/Plumora/Rewards/Reveal/RewardRevealLayer.qml"),
                     .model = &reveal,
                     .rootCondition = OverlayRootCondition::companionSurfacesMountable},
                    settings, &AppSettingsModel::featureFlagsChanged, [&settings] {
                        return settings.featureFlags().rewardRevealV2 == PlumoraFeatureAvailability::enabled;
                    });
}

} // namespace plumora::RewardRevealLayerRow
