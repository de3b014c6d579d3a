#include "PlumoraApp/Tools/IntegrationOfferLayerRow.h"

#include "PlumoraApp/Tools/IntegrationOfferBubbleModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::IntegrationOfferLayerRow {

void add(OverlayLayerRegistry& layers, IntegrationOfferBubbleModel& offer)
{
    // Lettered among the other cards of the stage's twelfth layer, in the order the stage lists them.
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("integrationOfferBubble"),
                .listNumber = QStringLiteral("12b"),
                .zIndex = 9,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("integrations"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Tools/IntegrationOfferBubbleLayer.qml"),
                .model = &offer,
                .headCard = OverlayHeadCard{.priority = 3}},
               offer, &IntegrationOfferBubbleModel::changed, &IntegrationOfferBubbleModel::hasContent);
}

} // namespace plumora::IntegrationOfferLayerRow
