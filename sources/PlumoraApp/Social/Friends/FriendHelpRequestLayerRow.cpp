#include "PlumoraApp/Social/Friends/FriendHelpRequestLayerRow.h"

#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

namespace plumora::FriendHelpRequestLayerRow {

void add(OverlayLayerRegistry& layers, FriendHelpRequests& help)
{
    layers.add({.place = OverlayLayerPlace::root,
                .name = QStringLiteral("friendHelpRequest"),
                .listNumber = QStringLiteral("8"),
                .zIndex = 19,
                .hits = OverlayLayerHits::own,
                .owner = QStringLiteral("friends"),
                .file = QStringLiteral("qrc:/qt/qml/Plumora/Social/Friends/FriendHelpRequestOverlayView.qml"),
                .model = &help,
                .rootCondition = OverlayRootCondition::companionSurfacesMountable},
               help, &FriendHelpRequests::presentedHelpRequestChanged,
               &FriendHelpRequests::helpRequestPresented);
}

} // namespace plumora::FriendHelpRequestLayerRow
