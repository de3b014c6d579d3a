#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerRows.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Interaction/DesktopChatStageLayerModel.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::DesktopChatStageLayerRows {

void add(OverlayLayerRegistry& layers, DesktopChatStageLayerModel& model, DesktopChatModel& chat)
{
    // The nook sets no z-index of its own: it stacks among the stage's layers at 0, by its number.
    layers.addAlways(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("chatNook"),
         .listNumber = QStringLiteral("14"),
         .zIndex = std::nullopt,
         .hits = OverlayLayerHits::own,
         .owner = QStringLiteral("desktop chat"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopChatNookStageLayer.qml"),
         .model = &model});
    layers.add(
        {.place = OverlayLayerPlace::stage,
         .name = QStringLiteral("chatControl"),
         .listNumber = QStringLiteral("18"),
         .zIndex = 4,
         .hits = OverlayLayerHits::on,
         .owner = QStringLiteral("desktop chat"),
         .file = QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopChatControlStageLayer.qml"),
         .model = &model},
        chat, &DesktopChatModel::desktopChatExpandedChanged, &DesktopChatModel::desktopChatExpanded);
}

} // namespace plumora::DesktopChatStageLayerRows
