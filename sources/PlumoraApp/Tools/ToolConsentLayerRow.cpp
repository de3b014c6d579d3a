#include "PlumoraApp/Tools/ToolConsentLayerRow.h"

#include "PlumoraApp/Tools/ToolConsent.h"

namespace plumora::ToolConsentLayerRow {

void add(OverlayLayerRegistry& layers, ToolConsent& consent)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("toolConsent"),
                .listNumber = QStringLiteral("13"),
                .zIndex = 0,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("tools"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Tools/ToolConsentLayer.qml"),
                .model = &consent,
                .staysOnceMounted = true},
               consent, &ToolConsent::questionChanged, &ToolConsent::asking);
}

} // namespace plumora::ToolConsentLayerRow
