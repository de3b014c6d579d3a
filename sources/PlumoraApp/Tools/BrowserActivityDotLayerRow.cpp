#include "PlumoraApp/Tools/BrowserActivityDotLayerRow.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::BrowserActivityDotLayerRow {

void add(OverlayLayerRegistry& layers, BrowserAgentSession& session)
{
    layers.add({.place = OverlayLayerPlace::stage,
                .name = QStringLiteral("browserActivityDot"),
                .listNumber = QStringLiteral("13"),
                .zIndex = 8,
                .hits = OverlayLayerHits::on,
                .owner = QStringLiteral("browser agent"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Tools/BrowserActivityDotLayer.qml"),
                .model = &session,
                .stageCondition = OverlayStageCondition::chromeShown},
               session, &BrowserAgentSession::phaseChanged, &BrowserAgentSession::showsActivity);
}

} // namespace plumora::BrowserActivityDotLayerRow
