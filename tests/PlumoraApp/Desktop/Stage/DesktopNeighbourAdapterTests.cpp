#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/DesktopPartsHarness.h"
#include "PlumoraApp/Desktop/Stage/DesktopChatNeighbour.h"
#include "PlumoraApp/Desktop/Stage/DesktopNookNeighbour.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using DesktopNeighbourAdapters = DesktopPartsTest;

TEST_F(DesktopNeighbourAdapters, TheChatNamesTheCompanionAndClosesItsComposer)
{
    selectPack(desktopTestPack("mossy", "Mossy"));
    DesktopChatModel chat(clock, *defaults, scene, nullptr);
    DesktopChatNeighbour neighbour(chat);
    chat.setDesktopChatExpanded(true);
    EXPECT_EQ(neighbour.companionName(), QStringLiteral("Mossy"));
    neighbour.collapseDesktopChat();
    EXPECT_FALSE(chat.desktopChatExpanded());
}

TEST_F(DesktopNeighbourAdapters, TheNookCollapsesAndDropsItsPendingEntry)
{
    NookPresentationModel nook(clock);
    DesktopNookNeighbour neighbour(nook);
    nook.setNookExpanded(true);
    nook.setNookEditingEnabled(true);
    nook.setPendingNookEntryPlayback(true);
    nook.setPendingNookEditEntry(true);
    neighbour.collapseNookAndPendingEntry();
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_FALSE(nook.pendingNookEntryPlayback());
    EXPECT_FALSE(nook.pendingNookEditEntry());
}

} // namespace
} // namespace plumora::testing
