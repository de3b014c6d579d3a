// The radial controls' layer of the stage in the production composition: the desktop interaction
// registers it on the stage's registry from its own folder with the parts it draws, and in the real
// overlay its buttons reach the chat composer and the camera, the camera's only while there is one.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionReads.h"
#include "PlumoraApp/Camera/CameraParts.h"
#include "PlumoraApp/Camera/DesktopCameraFraming.h"
#include "PlumoraApp/Chat/DesktopChatComposerModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionParts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialControlsStageLayerModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace plumora::testing {
namespace {

class RadialControlsLayer : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->companionParts().companionScene->setSelectedPack(pebblePack());
    }

    DesktopCompanionStageState& stageState() const { return testing::stageState(*model); }
    DesktopInteractionParts& interaction() const { return model->desktopInteractionParts(); }
    std::optional<OverlayLayerRegistry::Row> stageRow(const QString& name) const
    {
        return stageLayerRow(*model, name);
    }
    // The real overlay over the model's parts, on screen on the desktop.
    ::testing::AssertionResult loadOverlay()
    {
        const DesktopOverlayParts parts = appModelOverlayParts(*model);
        OverlayLayerSlots::RootFacts facts = parts.rootState->facts();
        facts.overlayShouldBeVisible = true;
        parts.rootState->setFacts(facts);
        return view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml")),
                         {{QStringLiteral("parts"), QVariant::fromValue(parts)}}, {1440, 900});
    }
    // A click on the figure opens the menu; its buttons have all appeared a moment later.
    void openMenu()
    {
        interaction().desktopInteraction->handleDesktopPrimaryTap();
        clock.advance(std::chrono::milliseconds(400));
        QCoreApplication::processEvents();
        view.settle();
    }
    QStringList buttonsInTheStagesLayer() const
    {
        QStringList ids;
        QQuickItem* layer = view.findItem(QStringLiteral("stageLayer_radialControls"));
        if (!layer)
            return ids;
        for (const char* id : {"chat", "mute_audio", "camera", "menu", "nook", "profile"}) {
            const QQuickItem* button = view.findItem(QStringLiteral("radialControl_") + QLatin1String(id));
            if (button && button->property("shown").toBool() && layer->isAncestorOf(button))
                ids << QLatin1String(id);
        }
        return ids;
    }

    std::unique_ptr<AppModel> model;
    // Goes before the model whose parts it draws.
    QmlViewHelper view;
};

TEST_F(RadialControlsLayer, IsOnTheStagesRegistryWithThePartsItDraws)
{
    const DesktopRadialControlsStageLayerModel* layer = interaction().radialControlsLayer.get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->interaction(), interaction().desktopInteraction.get())
        << "layer.interaction <- interaction";
    EXPECT_EQ(layer->chatComposer(), interaction().desktopChatComposer.get())
        << "layer.chatComposer <- interaction";
    EXPECT_EQ(layer->cursorAttentionTracker(), interaction().cursorAttentionTracker.get())
        << "layer.cursorAttentionTracker <- interaction";
    EXPECT_EQ(layer->stageState(), &stageState()) << "layer.stageState <- stage";
    EXPECT_TRUE(layer->cameraAvailable()) << "the camera's composition joined its framing";

    const std::optional<OverlayLayerRegistry::Row> row = stageRow(QStringLiteral("radialControls"));
    ASSERT_TRUE(row.has_value()) << "not registered";
    EXPECT_EQ(row->layer.owner, QStringLiteral("desktop interaction"));
    EXPECT_EQ(row->layer.file,
              QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopRadialControlsStageLayer.qml"));
    EXPECT_EQ(row->layer.model, layer) << "drawn from the radial controls' layer model";
    EXPECT_TRUE(row->present);
}

// The layer decides for itself what shows: the stage keeps it mounted whether the chrome stands
// aside, the figure is carried off or raised, in its place between the chat's nook and the floats.
TEST_F(RadialControlsLayer, StaysMountedInItsPlaceWhateverTheStageHolds)
{
    struct Case
    {
        const char* name;
        void (*change)(DesktopStageFacts&);
        QStringList mounted;
    };
    const Case cases[] = {
        {"theChromeStoodAside",
         [](DesktopStageFacts& f) { f.chromeSuppressed = true; },
         {"clearBackdrop", "companion", "doruEvents", "chatNook", "radialControls"}},
        {"theFigureCarriedOffWithItsFloatsHeld",
         [](DesktopStageFacts& f) {
             f.companionCarriedOff.set(QStringLiteral("test"), true);
             f.headBubbleAndFloatsHeld.set(QStringLiteral("test"), true);
         },
         {"clearBackdrop", "doruEvents", "chatNook", "radialControls"}},
        {"aRaisedFigure",
         [](DesktopStageFacts& f) { f.companionRaised = true; },
         {"clearBackdrop", "doruEvents", "chatNook", "radialControls", "petFloat", "xpGainFloat", "companion",
          "levelUpFloat"}},
    };
    const DesktopStageFacts atRest = stageState().facts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopStageFacts facts = atRest;
        c.change(facts);
        stageState().setFacts(facts);
        EXPECT_EQ(stageState().mountedLayers(), c.mounted);
    }
}

TEST_F(RadialControlsLayer, ItsChatButtonOpensTheComposer)
{
    ASSERT_TRUE(loadOverlay());
    openMenu();
    ASSERT_NE(view.findItem(QStringLiteral("desktopChatOrb")), nullptr)
        << "the chat slot holds the composer's orb";
    ASSERT_FALSE(interaction().desktopChatComposer->expanded());

    ASSERT_TRUE(view.click(QStringLiteral("desktopChatOrbArea")));
    EXPECT_TRUE(interaction().desktopChatComposer->expanded()) << "orb -> layer.chatComposer";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RadialControlsLayer, ItsCameraButtonOpensTheCamera)
{
    ASSERT_TRUE(loadOverlay());
    openMenu();
    ASSERT_EQ(buttonsInTheStagesLayer(), (QStringList{"chat", "mute_audio", "camera", "menu", "nook"}));

    ASSERT_TRUE(view.click(QStringLiteral("radialCameraButton")));
    EXPECT_TRUE(model->cameraParts().framingState->presented()) << "button -> layer.openCamera -> framing";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(RadialControlsLayer, WithoutACameraThereIsNoCameraButton)
{
    // The camera leaves before the overlay is made, as a build without one never joins it.
    model->cameraParts().radialCameraJoined.reset();
    ASSERT_FALSE(interaction().radialControlsLayer->cameraAvailable());
    ASSERT_TRUE(loadOverlay());
    openMenu();
    EXPECT_EQ(buttonsInTheStagesLayer(), (QStringList{"chat", "mute_audio", "menu", "nook"}));

    interaction().radialControlsLayer->openCamera();
    EXPECT_FALSE(model->cameraParts().framingState->presented()) << "a press reaches no camera";
}

} // namespace
} // namespace plumora::testing
