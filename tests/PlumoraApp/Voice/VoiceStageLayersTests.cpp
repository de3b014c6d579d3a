// The voice's layers of the desktop stage, registered with the stage's layer registry: which of
// them the stage mounts for a session, and where the pill stands.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceStageLayerRows.h"
#include "PlumoraApp/Voice/VoiceStageLayers.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class VoiceOnTheStage : public VirtualClockTest
{
protected:
    VoiceOnTheStage()
    {
        state.setPack(QStringLiteral("zuva"), 1);
        state.setContainerSize({1200, 800});
        VoiceStageLayerRows::add(registry, layers);
    }
    bool mounted(const char* layer) const
    {
        return state.mountedLayers().contains(QString::fromLatin1(layer));
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry registry;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState state{
        {.stage = stage, .clock = clock, .layers = registry, .actions = stageActions}};
    VoiceOverlayModel voice{clock};
    VoiceStageLayers layers{{.voice = voice, .stage = state}};
};

struct SessionCase
{
    const char* name;
    VoiceStageLayers::Session session;
    bool pill;
    bool trumpet;
};

class VoiceSessionsOnTheStage : public VoiceOnTheStage, public ::testing::WithParamInterface<SessionCase>
{
};

TEST_P(VoiceSessionsOnTheStage, MountThePillOrTheTrumpet)
{
    layers.setSession(GetParam().session);
    EXPECT_EQ(mounted("voicePill"), GetParam().pill);
    EXPECT_EQ(mounted("voiceTrumpet"), GetParam().trumpet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceSessionsOnTheStage,
    ::testing::Values(SessionCase{"noSessionShowsNeither", {.packUsesTrumpet = true}, false, false},
                      SessionCase{"aConversationShowsThePill", {.realtimeActive = true}, true, false},
                      SessionCase{
                          "handsFreeListeningShowsThePill", {.speechCaptureActive = true}, true, false},
                      SessionCase{"aPartnersConversationShowsTheTrumpet",
                                  {.realtimeActive = true, .packUsesTrumpet = true},
                                  false,
                                  true},
                      SessionCase{"aPartnerListeningHandsFreeShowsThePill",
                                  {.speechCaptureActive = true, .packUsesTrumpet = true},
                                  true,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceOnTheStage, ThePillFreezesWhereItAppearedUntilTheSessionEnds)
{
    stage.setDesktopCompanionProgress(0.2);
    layers.setSession({.realtimeActive = true});
    ASSERT_TRUE(mounted("voicePill"));
    const QPointF appeared = layers.pillCenter();
    EXPECT_TRUE(layers.pillGrowsTrailing());

    stage.setDesktopCompanionProgress(0.9);
    EXPECT_EQ(layers.pillCenter(), appeared);
    layers.pillDragEnded(30, -10);
    EXPECT_EQ(layers.pillCenter(), appeared + QPointF(30, -10));

    layers.setSession({});
    layers.setSession({.realtimeActive = true});
    EXPECT_NE(layers.pillCenter(), appeared);
    EXPECT_FALSE(layers.pillGrowsTrailing());
}

TEST_F(VoiceOnTheStage, TheTrumpetStaysUntilItRetractsAndNoPillShowsMeanwhile)
{
    layers.setSession({.realtimeActive = true, .packUsesTrumpet = true});
    EXPECT_TRUE(layers.trumpetStandsIn());
    EXPECT_TRUE(mounted("voiceTrumpet"));
    EXPECT_FALSE(mounted("voicePill"));
    layers.setTrumpetVisible(true);

    layers.setSession({.realtimeActive = true});
    EXPECT_TRUE(mounted("voiceTrumpet"));
    layers.setTrumpetVisible(false);
    EXPECT_FALSE(mounted("voiceTrumpet"));
}

} // namespace
} // namespace plumora::testing
