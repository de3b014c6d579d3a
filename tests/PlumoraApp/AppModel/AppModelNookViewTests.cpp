// The nook's views offscreen over the production composition: the overlay under the notch at
// several expansions, its editor, and a furniture tile dragged onto the room.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardLayerModel.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/Pages/Inventory/InventoryPageModel.h"
#include "PlumoraApp/Nook/NookActivityBeatRunner.h"
#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"
#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookOverlayModel.h"
#include "PlumoraApp/Nook/NookParts.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumora::testing {
namespace {

const QUrl kOverlaySurface("qrc:/qt/qml/Plumora/Nook/PlumoraNookOverlaySurface.qml");

class NookOverlayView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        defaults = UserDefaults::openFile(root.path() + QStringLiteral("/config/defaults.json"), clock);
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->stateParts().userState->setStateUserKey(QStringLiteral("ada-user"));
        ASSERT_TRUE(view.load(kOverlaySurface,
                              {{"overlay", QVariant::fromValue(model->nookParts().overlay.get())},
                               {"reduceMotion", true},
                               {"notchBoxWidth", 200},
                               {"notchBoxHeight", 20}},
                              {1200, 400}));
    }

    NookPresentationModel& presentation() { return *model->stateParts().nook; }
    NookOverlayModel& overlay() { return *model->nookParts().overlay; }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(name);
        return item && item->isVisible();
    }
    void openAt(double progress)
    {
        presentation().setNookExpansionProgress(progress);
        QCoreApplication::processEvents();
    }
    // Where the item is once laid out: the tile strip places new tiles at its next polish, and a
    // grab of the window runs that polish now.
    QPoint centreOf(const char* name) const
    {
        view.window()->grabWindow();
        QQuickItem* item = view.findItem(name);
        EXPECT_NE(item, nullptr) << name;
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }
    // A tooltip's label is a text item of the window's popup layer.
    bool tooltipShows(const QString& text) const
    {
        std::function<bool(QQuickItem*)> within = [&](QQuickItem* item) {
            if (item->isVisible() && item->property("text").toString() == text &&
                item->metaObject()->indexOfProperty("textFormat") >= 0)
                return true;
            for (QQuickItem* child : item->childItems())
                if (within(child))
                    return true;
            return false;
        };
        return within(view.window()->contentItem());
    }
    QString placementIn(const char* slotID)
    {
        const auto placements = model->nookParts().store->activeNookState().placementsBySlotID;
        const auto found = placements.find(QString::fromLatin1(slotID));
        return found == placements.end() ? QString() : found->second;
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(NookOverlayView, GrowsFromTheNotchBoxAndShowsItsPiecesPastTheirThresholds)
{
    struct Row
    {
        double progress;
        QSizeF room;
        bool handle;
        bool controls;
    };
    const Row rows[] = {
        {0, {313.6, 33.6}, false, false}, {0.48, {0, 0}, true, false},  {0.481, {0, 0}, true, true},
        {0.5, {716.8, 76.8}, true, true}, {1, {1120, 120}, true, true},
    };
    for (const Row& row : rows) {
        openAt(row.progress);
        QQuickItem* room = view.findItem("nookRoom");
        ASSERT_NE(room, nullptr);
        if (!row.room.isEmpty()) {
            EXPECT_NEAR(room->width(), row.room.width(), 1e-6) << row.progress;
            EXPECT_NEAR(room->height(), row.room.height(), 1e-6) << row.progress;
        }
        EXPECT_EQ(shows("nookDragHandle"), row.handle) << row.progress;
        EXPECT_EQ(shows("nookControls"), row.controls) << row.progress;
    }
    // The room draws its background and the default furniture.
    EXPECT_NE(view.findItem("nookLayer_background"), nullptr);
    EXPECT_NE(view.findItem("nookLayer_furniture_left-decor"), nullptr);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Without reduced motion the room's size springs open on the clock while its pieces follow the
// progress at once; under reduced motion it jumps.
TEST_F(NookOverlayView, WithoutReducedMotionTheRoomSpringsOpenOnTheClock)
{
    openAt(0);
    view.rootObject()->setProperty("reduceMotion", false);
    ASSERT_TRUE(overlay().animatesExpansion());
    QQuickItem* room = view.findItem("nookRoom");
    ASSERT_NE(room, nullptr);
    const double closed = room->width();
    ASSERT_NEAR(closed, 313.6, 1e-6);
    openAt(1);
    EXPECT_EQ(room->width(), closed) << "no time has passed";
    EXPECT_TRUE(shows("nookControls")) << "the controls follow the progress, not the drawing";
    std::vector<double> widths;
    for (int frame = 0; frame < 40; ++frame) {
        clock.advance(std::chrono::milliseconds(16));
        QCoreApplication::processEvents();
        widths.push_back(room->width());
    }
    EXPECT_GT(widths.at(2), closed);
    EXPECT_LT(widths.at(2), 1120) << "part way after 48 ms";
    EXPECT_NEAR(widths.back(), 1120, 1e-6) << "open after 0.64 s";
    EXPECT_LT(*std::max_element(widths.begin(), widths.end()), 1120 * 1.005);

    view.rootObject()->setProperty("reduceMotion", true);
    openAt(0);
    EXPECT_NEAR(room->width(), 313.6, 1e-6) << "reduced motion closes it at once";
}

TEST_F(NookOverlayView, TheEditorShowsOnlyWhileEditingAndOpenedBeyondSixTenths)
{
    EXPECT_FALSE(shows("nookEditorPanel"));
    model->nookParts().actions->toggleNookEditing();
    ASSERT_TRUE(presentation().nookEditingEnabled());
    openAt(0.6);
    EXPECT_FALSE(shows("nookEditorPanel"));
    openAt(0.61);
    EXPECT_TRUE(shows("nookEditorPanel"));
    // Editing hides the companion and the room's capture; the targets take the clicks.
    EXPECT_FALSE(shows("nookCapture"));
    EXPECT_NE(view.findItem("nookSlotTarget_left-decor"), nullptr);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The edit button says what a click does: "Edit nook", and "Done" while editing.
TEST_F(NookOverlayView, TheEditButtonsTooltipSaysEditNookThenDone)
{
    openAt(1);
    QTest::mouseMove(view.window(), centreOf("nookEditButton"));
    EXPECT_TRUE(view.waitFor([&] { return tooltipShows(QStringLiteral("Edit nook")); }))
        << "hovering the edit button shows no tooltip";
    model->nookParts().actions->toggleNookEditing();
    EXPECT_TRUE(view.waitFor([&] { return tooltipShows(QStringLiteral("Done")); }))
        << "while editing the tooltip does not say Done";
}

// The handle under the room and the editor's reset button name what they do on hover.
TEST_F(NookOverlayView, TheHandleAndTheResetButtonSayWhatTheyDo)
{
    openAt(1);
    QTest::mouseMove(view.window(), centreOf("nookDragHandle"));
    EXPECT_TRUE(view.waitFor([&] { return tooltipShows(QStringLiteral("Drag nook")); }))
        << "hovering the drag handle shows no tooltip";
    model->nookParts().actions->toggleNookEditing();
    ASSERT_TRUE(view.waitFor([&] { return shows("nookEditorPanel"); }));
    QTest::mouseMove(view.window(), centreOf("nookEditorReset"));
    EXPECT_TRUE(view.waitFor([&] { return tooltipShows(QStringLiteral("Reset layout")); }))
        << "hovering the editor's reset button shows no tooltip";
}

TEST_F(NookOverlayView, TheCompanionStaysHiddenWhileItMovesIntoTheNotch)
{
    openAt(1);
    QQuickItem* companion = view.findItem("nookCompanion");
    ASSERT_NE(companion, nullptr);
    EXPECT_DOUBLE_EQ(companion->opacity(), 1);
    view.rootObject()->setProperty("arriving", true);
    EXPECT_DOUBLE_EQ(companion->opacity(), 0);
}

TEST_F(NookOverlayView, AClickInTheEditZoneTogglesEditingAndADragDownOpensTheRoom)
{
    openAt(1);
    QQuickItem* room = view.findItem("nookRoom");
    const QPointF editPoint = room->mapToScene(QPointF(room->width() - 50, room->height() / 2));
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, editPoint.toPoint());
    EXPECT_TRUE(presentation().nookEditingEnabled());
    model->nookParts().actions->toggleNookEditing();
    ASSERT_FALSE(presentation().nookEditingEnabled());

    openAt(0);
    const QPoint start = centreOf("nookRoom");
    QTest::mousePress(view.window(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.window(), start + QPoint(0, 30));
    QTest::mouseMove(view.window(), start + QPoint(0, 60));
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, start + QPoint(0, 60));
    // 60 of a 96-point range is past halfway: the room opens fully.
    EXPECT_DOUBLE_EQ(presentation().nookExpansionProgress(), 1);
}

TEST_F(NookOverlayView, ATileTapPlacesWhereOneSlotFitsAndADragPlacesWhereItIsDropped)
{
    model->nookParts().actions->toggleNookEditing();
    openAt(1);
    ASSERT_TRUE(view.click("nookKindChip_windowView"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("nookTileArea_window-ocean") != nullptr; }));
    ASSERT_TRUE(view.click("nookTileArea_window-ocean"));
    EXPECT_EQ(placementIn("window-view"), QStringLiteral("window-ocean"));

    ASSERT_TRUE(view.click("nookKindChip_decor"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("nookTileArea_tea-lamp") != nullptr; }));
    const QPoint from = centreOf("nookTileArea_tea-lamp");
    const QPoint to = centreOf("nookSlotTarget_left-decor");
    QTest::mousePress(view.window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(view.window(), from + (to - from) * step / 10);
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, to);
    EXPECT_EQ(placementIn("left-decor"), QStringLiteral("tea-lamp"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(NookOverlayView, OtherClicksOnTheRoomAreTheNotchsTaps)
{
    openAt(1);
    QSignalSpy primary(view.rootObject(), SIGNAL(primaryClicked()));
    QSignalSpy secondary(view.rootObject(), SIGNAL(secondaryClicked()));
    const QPoint middle = centreOf("nookRoom");
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, middle);
    // Sideways movement of any length is still a click.
    QTest::mousePress(view.window(), Qt::LeftButton, {}, middle);
    QTest::mouseMove(view.window(), middle + QPoint(120, 2));
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, middle + QPoint(120, 2));
    QTest::mouseClick(view.window(), Qt::RightButton, {}, middle);
    EXPECT_EQ(primary.count(), 2);
    EXPECT_EQ(secondary.count(), 1);
    EXPECT_FALSE(presentation().nookEditingEnabled());
    EXPECT_DOUBLE_EQ(presentation().nookExpansionProgress(), 1);
}

// The opened room is cut to the notch outline (flare 4, bottom corners 12): beside its body and
// under its rounded corners the window's own magenta shows, at most through the room's shadow,
// and a click there is no tap; inside, the room's art hides it.
TEST_F(NookOverlayView, TheOpenedRoomIsDrawnAndTakesClicksOnlyInsideTheNotchOutline)
{
    view.window()->setColor(QColor(255, 0, 255));
    openAt(1);
    QQuickItem* room = view.findItem("nookRoom");
    ASSERT_NE(room, nullptr);
    ASSERT_NEAR(room->height(), 120, 1e-6);
    const QImage shot = view.grab();
    const QPoint origin = room->mapToScene({0, 0}).toPoint();
    const int w = int(room->width());
    struct Row
    {
        QPoint at;
        bool inside;
    };
    const Row rows[] = {
        {{1, 60}, false}, {{w - 2, 60}, false}, {{5, 118}, false},    {{w - 6, 118}, false},
        {{20, 60}, true}, {{w - 20, 60}, true}, {{w / 2, 118}, true}, {{18, 112}, true},
    };
    for (const Row& row : rows) {
        const QColor seen = shot.pixelColor(origin + row.at);
        const bool windowShows = seen.green() == 0 && seen.red() == seen.blue() && seen.red() > 150;
        EXPECT_NE(windowShows, row.inside)
            << row.at.x() << "," << row.at.y() << " shows " << seen.name().toStdString();
    }

    QSignalSpy primary(view.rootObject(), SIGNAL(primaryClicked()));
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, origin + QPoint(1, 60));
    EXPECT_EQ(primary.count(), 0) << "a click beside the outline is not the room's";
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, origin + QPoint(20, 60));
    EXPECT_EQ(primary.count(), 1);
}

// --- The composition's rows

TEST_F(NookOverlayView, TheDashboardDrawsTheNookInTheBandsPlaceWhileTheCompanionLivesInTheNotch)
{
    NotchOverlayDashboardModel& dashboard = *model->desktopSubsystemParts().stage->notchDashboard;
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    const QDateTime now = clock.now();
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    EXPECT_FALSE(dashboard.input(1200, QString(), now).nookSurfaceActive);
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    EXPECT_TRUE(dashboard.input(1200, QString(), now).nookSurfaceActive);
    EXPECT_EQ(dashboard.frame(1200, QString(), 0).value(QStringLiteral("chrome")).toString(),
              QStringLiteral("nook"));
    // The notch's child of the overlay root is handed the nook the hub built.
    const QVariantList table = model->desktopSubsystemParts().stage->overlayRoot->slotTable();
    const auto notch = std::find_if(table.begin(), table.end(), [](const QVariant& row) {
        return row.toMap().value(QStringLiteral("slot")) == QStringLiteral("notchDashboard");
    });
    ASSERT_NE(notch, table.end());
    auto* layer = qobject_cast<NotchDashboardLayerModel*>(
        notch->toMap().value(QStringLiteral("model")).value<QObject*>());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->nook(), model->nookParts().overlay.get());
}

TEST_F(NookOverlayView, TheShownRoomRunsTheBeatsForItsSceneAndCompanion)
{
    NookActivityBeatRunner& runner = *model->nookParts().beatRunner;
    NookCustomizationStore& store = *model->nookParts().store;
    EXPECT_TRUE(runner.running()) << "the view on screen starts the loop";
    EXPECT_EQ(runner.runningKey(), store.activeNookScene().id + u'-' + store.activeCompanionID());

    model->nookParts().actions->activateNookScene(QStringLiteral("rainy-forest"));
    ASSERT_EQ(store.activeNookScene().id, QStringLiteral("rainy-forest"));
    EXPECT_EQ(runner.runningKey(), QStringLiteral("rainy-forest-") + store.activeCompanionID())
        << "another room starts the loop again";
    EXPECT_TRUE(runner.running());
}

TEST_F(NookOverlayView, TheCompanionInTheRoomPlaysTheClipTheBeatsChoose)
{
    loadPackWithScene(*model->companionParts().companionScene, pebblePack());
    NookCompanionAnimationModel& animation = *model->nookParts().companionAnimation;
    const QString reading = QStringLiteral("pebble_notch_reading_A_phase2_loop");
    presentation().setNookActiveAnimationOverride(NookCompanionAnimationOverride{reading, true});
    EXPECT_EQ(animation.animationNameText(), reading);
    EXPECT_TRUE(animation.animationLoops());

    // A clip the companion's scenes lack is passed over for its base animation.
    presentation().setNookActiveAnimationOverride(
        NookCompanionAnimationOverride{QStringLiteral("pebble_notch_missing"), false});
    EXPECT_NE(animation.animationNameText(), QStringLiteral("pebble_notch_missing"));
    EXPECT_TRUE(animation.animationLoops());
}

// The room with no view on screen until a test shows one: its clip is not read afresh at each
// change of the companion's scenes and playback (a walk on the desktop changes the playback at
// every step), and a view that comes shows the clip of now.
class NookRoomOffScreen : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        defaults = UserDefaults::openFile(root.path() + QStringLiteral("/config/defaults.json"), clock);
        model = std::make_unique<AppModel>(environment());
        model->stateParts().userState->setStateUserKey(QStringLiteral("ada-user"));
    }
    ::testing::AssertionResult showRoom()
    {
        view = std::make_unique<QmlViewHelper>();
        return view->load(
            kOverlaySurface,
            {{"overlay", QVariant::fromValue(model->nookParts().overlay.get())}, {"reduceMotion", true}},
            {1200, 400});
    }
    void hideRoom() { view.reset(); }
    void choose(const CompanionPack& pack)
    {
        loadPackWithScene(*model->companionParts().companionScene, pack);
    }
    NookCompanionAnimationModel& animation() { return *model->nookParts().companionAnimation; }

    std::unique_ptr<AppModel> model;
    std::unique_ptr<QmlViewHelper> view;
};

TEST_F(NookRoomOffScreen, ChangesWhileHiddenAreNotAnnouncedAndTheShownRoomPlaysTheCurrentClip)
{
    QSignalSpy announced(&animation(), &NookCompanionAnimationModel::animationChanged);
    choose(pebblePack());
    model->companionParts().companionScene->setCompanionAnimationName(QStringLiteral("pebble_walk"));
    EXPECT_EQ(announced.count(), 0) << "nobody shows the room";

    ASSERT_TRUE(showRoom());
    EXPECT_TRUE(animation().animationNameText().startsWith(u"pebble_"))
        << animation().animationNameText().toStdString();
    const qsizetype atShow = announced.count();
    choose(zuvaPack());
    EXPECT_GT(announced.count(), atShow) << "shown, a change is announced";
    EXPECT_TRUE(animation().animationNameText().startsWith(u"zuva_"))
        << animation().animationNameText().toStdString();

    hideRoom();
    const qsizetype atHide = announced.count();
    choose(pebblePack());
    EXPECT_EQ(announced.count(), atHide);
    // A reader off screen still gets the clip of now.
    EXPECT_TRUE(animation().animationNameText().startsWith(u"pebble_"))
        << animation().animationNameText().toStdString();
}

class NookOverlayViewNooksOff : public NookOverlayView
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.nooks = PlumoraFeatureAvailability::off;
        NookOverlayView::SetUp();
    }
};

TEST_F(NookOverlayViewNooksOff, WithNooksOffTheBandStays)
{
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    EXPECT_FALSE(model->desktopSubsystemParts()
                     .stage->notchDashboard->input(1200, QString(), clock.now())
                     .nookSurfaceActive);
    EXPECT_FALSE(model->inventoryParts().inventoryPage->visibleTabs().contains(QStringLiteral("nooks")));
}

// --- The inventory's nooks tab

const QUrl kNooksMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

class NooksTabView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        defaults = UserDefaults::openFile(root.path() + QStringLiteral("/config/defaults.json"), clock);
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        model->stateParts().userState->setStateUserKey(QStringLiteral("ada-user"));
        // A companion of no family: the shared scenes are offered, the bedroom first.
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks({playbackPack()});
        scene.setSelectedPack(playbackPack());
        ASSERT_TRUE(view.load(kNooksMenuSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                              {448, 900}));
        model->menuParts().menu->selectMenuTab("inventory");
        ASSERT_TRUE(view.waitFor([&] { return shown("inventoryPage") != nullptr; }))
            << view.warnings().join('\n').toStdString();
        EXPECT_TRUE(model->inventoryParts().inventoryPage->visibleTabs().contains(QStringLiteral("nooks")));
        model->inventoryParts().inventoryPage->selectTab(QStringLiteral("nooks"));
        ASSERT_TRUE(view.waitFor([&] { return shown("inventoryNooks") != nullptr; }))
            << view.warnings().join('\n').toStdString();
    }

    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* stack = view.findItem<QQuickItem>("pageStack");
        QQuickItem* page = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        for (QQuickItem* item : view.findItems(name))
            if (page && page->isAncestorOf(item) && item->isVisible())
                return item;
        return nullptr;
    }
    QString badgeOf(const QString& sceneID) const
    {
        QQuickItem* card = shown(QStringLiteral("inventoryNookScene_") + sceneID);
        return card ? card->property("badge").toString() : QString();
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(NooksTabView, TheActiveSceneIsMarkedAndSettingAnotherMovesTheBadge)
{
    EXPECT_EQ(badgeOf(QStringLiteral("brisko-bedroom")), QStringLiteral("Active"));
    EXPECT_NE(shown("inventoryNookPreview"), nullptr);
    EXPECT_NE(shown("inventoryNookFurnitureEditor"), nullptr);
    EXPECT_DOUBLE_EQ(shown("inventoryEditNook")->opacity(), 1);

    const QString other = QStringLiteral("rainy-forest");
    ASSERT_FALSE(badgeOf(other).isEmpty()) << "the plain scene is not offered";
    EXPECT_EQ(badgeOf(other), QStringLiteral("Set"));
    model->nookParts().actions->activateNookScene(other);
    ASSERT_TRUE(view.waitFor([&] { return badgeOf(other) == QStringLiteral("Active"); }));
    EXPECT_EQ(badgeOf(QStringLiteral("brisko-bedroom")), QStringLiteral("Set"));
    // A plain scene: "Edit nook" is dimmed and off, and no furniture editor follows.
    EXPECT_DOUBLE_EQ(shown("inventoryEditNook")->opacity(), 0.46);
    EXPECT_FALSE(shown("inventoryEditNook")->isEnabled());
    EXPECT_EQ(shown("inventoryNookFurnitureEditor"), nullptr);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(NooksTabView, EditNookOpensTheOverlayForEditingAndPressedAgainLeavesIt)
{
    NookPresentationModel& nook = *model->stateParts().nook;
    model->nookParts().inventoryTab->editNook();
    EXPECT_TRUE(nook.nookEditingEnabled());
    EXPECT_DOUBLE_EQ(nook.nookExpansionProgress(), 1);
    model->nookParts().inventoryTab->editNook();
    EXPECT_FALSE(nook.nookEditingEnabled());
}

TEST_F(NooksTabView, ThePlaceButtonsFollowTheSelectionAndPlaceIntoTheirSlot)
{
    NookInventoryTabModel& tab = *model->nookParts().inventoryTab;
    model->stateParts().nook->setSelectedNookFurnitureItemID(std::nullopt);
    EXPECT_EQ(tab.slotRows()->value(QStringLiteral("left-decor"), "fits").toBool(), false);
    EXPECT_EQ(tab.slotRows()->value(QStringLiteral("left-decor"), "placeTooltip").toString(),
              QStringLiteral("Selected item does not fit"));
    tab.placeSelected(QStringLiteral("left-decor"));
    EXPECT_EQ(tab.slotRows()->value(QStringLiteral("left-decor"), "currentTitle").toString(),
              QStringLiteral("Book Rail"));

    tab.selectItem(QStringLiteral("tea-lamp"));
    tab.selectItem(QStringLiteral("tea-lamp"));
    EXPECT_EQ(tab.furniture()->value(QStringLiteral("tea-lamp"), "selected").toBool(), true);
    EXPECT_TRUE(tab.slotRows()->value(QStringLiteral("left-decor"), "fits").toBool());
    EXPECT_FALSE(tab.slotRows()->value(QStringLiteral("cushions"), "fits").toBool());
    tab.placeSelected(QStringLiteral("left-decor"));
    EXPECT_EQ(tab.slotRows()->value(QStringLiteral("left-decor"), "currentTitle").toString(),
              QStringLiteral("Tea Lamp"));
    EXPECT_EQ(model->stateParts().nook->selectedNookFurnitureItemID(), QStringLiteral("tea-lamp"));
}

} // namespace
} // namespace plumora::testing
