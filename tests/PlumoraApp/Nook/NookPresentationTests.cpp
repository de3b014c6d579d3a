#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class InteractionModeCounter final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override { ++syncs; }
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    int syncs = 0;
};

TEST(NookExpansion, ClosingTurnsTheEditorOffAndEachChangeResyncsTheOverlay)
{
    VirtualClock clock;
    InteractionModeCounter overlay;
    NookPresentationModel nook(clock);
    nook.setOverlayHost(&overlay);

    nook.setNookExpanded(true);
    nook.setNookEditingEnabled(true);
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0);
    EXPECT_TRUE(nook.nookEditingEnabled()) << "opening leaves the editor as it is";

    nook.setNookExpanded(false);
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_EQ(overlay.syncs, 2);
}

TEST(NookExpansion, CollapsingForTheDesktopDropsThePendingEntryAndEditor)
{
    VirtualClock clock;
    NookPresentationModel nook(clock);
    nook.setNookExpanded(true);
    nook.setNookEditingEnabled(true);
    nook.setPendingNookEntryPlayback(true);
    nook.setPendingNookEditEntry(true);
    nook.collapseNookAndPendingEntry();
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
    EXPECT_FALSE(nook.nookEditingEnabled());
    EXPECT_FALSE(nook.pendingNookEntryPlayback());
    EXPECT_FALSE(nook.pendingNookEditEntry());
}

TEST(NookHover, TearingDownDropsThePendingCollapseAndMakesHoverChangesStale)
{
    VirtualClock clock;
    NookPresentationModel nook(clock);
    nook.setNookExpanded(true);
    nook.setNookHovering(true);
    nook.scheduleNookMinimize(seconds(1));
    const auto generation = nook.nookHoverGeneration();

    nook.tearDownNookHover();
    clock.advance(seconds(2));

    EXPECT_FALSE(nook.nookHovering());
    EXPECT_NE(nook.nookHoverGeneration(), generation);
    EXPECT_EQ(nook.nookExpansionProgress(), 1.0) << "the delayed collapse never ran";

    nook.scheduleNookMinimize(seconds(1));
    clock.advance(seconds(1));
    EXPECT_EQ(nook.nookExpansionProgress(), 0.0);
}

} // namespace
} // namespace plumora::testing
