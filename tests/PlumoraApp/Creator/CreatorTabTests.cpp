// The creator tab on the production composition (Sim desktop, virtual clock, the cleaning-family
// pack with its real scene): the route serves the page, the delay rules reach the trigger, the
// queue card's add rules and renumbering, and the queue and the controller together.
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Creator/CreatorParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorQueueModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace plumora::testing {
namespace {

class CreatorTab : public AppModelTestEnvironment
{
protected:
    CreatorTab()
    {
        model = std::make_unique<AppModel>(environment());
        loadPackWithScene(
            scene(), CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Mopwell"),
                                                         CompanionPackSource::bundled));
        queue.setTab(&tab());
    }

    CreatorTabModel& tab() { return *model->creatorSubsystemParts().page->tab; }
    CreatorParts& creator() { return *model->creatorSubsystemParts().studio; }
    CompanionSceneModel& scene() { return *model->companionParts().companionScene; }
    DesktopAutonomyController& autonomy() { return *model->desktopAutonomyParts().autonomy; }
    AppSettingsModel& settings() { return *model->settingsParts().settings; }
    SettingsPageModel& settingsPage() { return *model->settingsPageParts().page; }
    QString status() { return model->settingsParts().status->statusMessage(); }
    std::optional<QString> base()
    {
        return model->desktopSubsystemParts()
            .locomotion->desktopLocomotion->currentDesktopBaseAnimationName();
    }
    void advance(double value)
    {
        for (double done = 0; done < value - 1e-9; done += 0.01)
            clock.advance(seconds(std::min(0.01, value - done)));
    }
    void signIn()
    {
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }
    void setStudio(PlumoraFeatureAvailability availability)
    {
        PlumoraFeatureFlags flags = settings().featureFlags();
        flags.creatorStudio = availability;
        settings().setFeatureFlags(flags);
    }
    void openWindow()
    {
        model->desktopSubsystemParts().locomotion->desktopSpatialCatalog->startSpatialCatalog();
        WindowListEntry window;
        window.windowID = 321;
        window.ownerProcessID = std::int32_t(::getppid());
        window.ownerBundleIdentifier = QStringLiteral("org.example.Editor");
        window.ownerApplicationName = QStringLiteral("Editor");
        window.title = QStringLiteral("a window");
        window.frame = QRectF(500, 300, 400, 300);
        static_cast<SimWindowListSource*>(platform.windowList.get())->setWindows({window});
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < queue.rowCount(); ++row)
            texts << queue.data(queue.index(row), CreatorQueueModel::numberedTitleRole).toString();
        return texts;
    }
    QString entryID(int row) const
    {
        return queue.data(queue.index(row), CreatorQueueModel::entryIDRole).toString();
    }

    std::unique_ptr<AppModel> model;
    CreatorQueueModel queue;
};

TEST_F(CreatorTab, TheCreatorRouteServesThePageAndItsModel)
{
    MenuPageRegistry& pages = *model->menuParts().menu->pageRegistry();
    const QUrl page = pages.pageUrl(QStringLiteral("creator"));
    EXPECT_EQ(page, QUrl(QString::fromLatin1(CreatorPageParts::pageUrl)));
    EXPECT_EQ(pages.pageModel(page), &tab());
}

TEST_F(CreatorTab, TheSettingsEntryShowsWhileSignedInWithTheStudioEnabledAndOpensTheTab)
{
    EXPECT_FALSE(settingsPage().showsCreatorEntry()) << "a guest";
    signIn();
    EXPECT_TRUE(settingsPage().showsCreatorEntry()) << "the studio is on by default";
    setStudio(PlumoraFeatureAvailability::visibleDisabled);
    EXPECT_FALSE(settingsPage().showsCreatorEntry());
    setStudio(PlumoraFeatureAvailability::off);
    EXPECT_FALSE(settingsPage().showsCreatorEntry());
    setStudio(PlumoraFeatureAvailability::enabled);
    ASSERT_TRUE(settingsPage().showsCreatorEntry());

    settingsPage().openCreatorTab();
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::creator);
}

TEST_F(CreatorTab, TheDelayStoresWholeSecondsAndASetToOffCancelsTheCountdown)
{
    tab().setDelaySeconds(3.4);
    EXPECT_EQ(autonomy().creatorRun().creatorTriggerDelaySeconds(), 3);
    EXPECT_EQ(tab().delayText(), QStringLiteral("3s"));
    tab().setDelaySeconds(3.5);
    EXPECT_EQ(autonomy().creatorRun().creatorTriggerDelaySeconds(), 4);

    tab().playAnimation(QStringLiteral("mopwell_happy_A"));
    EXPECT_TRUE(tab().countdownActive());
    EXPECT_EQ(tab().delayText(), QStringLiteral("Counting down — firing in a moment…"));
    tab().setDelaySeconds(0.4);
    EXPECT_EQ(autonomy().creatorRun().creatorTriggerDelaySeconds(), 0);
    EXPECT_FALSE(tab().countdownActive());
    EXPECT_EQ(tab().delayText(), QStringLiteral("Off — fires instantly"));
    advance(5);
    EXPECT_FALSE(status().startsWith(QStringLiteral("Inspector: "))) << status().toStdString();
}

TEST_F(CreatorTab, ASecondPressDuringAFiveSecondDelayRestartsTheWaitAndFiresOnce)
{
    tab().setDelaySeconds(5);
    int fired = 0;
    QObject::connect(model->settingsParts().status.get(), &AppStatusModel::statusMessageChanged, [&] {
        if (status().startsWith(QStringLiteral("Inspector: ")))
            ++fired;
    });
    tab().playAnimation(QStringLiteral("mopwell_happy_A"));
    advance(3);
    tab().playAnimation(QStringLiteral("mopwell_happy_A"));
    advance(4.9);
    EXPECT_EQ(fired, 0);
    advance(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_happy_A")));
    advance(6);
    EXPECT_EQ(fired, 1);
}

TEST_F(CreatorTab, StopWindsTheActivityDownAtOnceAndLeavesAPendingStart)
{
    tab().startActivity(QStringLiteral("sitting"));
    EXPECT_EQ(tab().runningActivityText(), QStringLiteral("Running: Sitting"));
    tab().setDelaySeconds(5);
    tab().startActivity(QStringLiteral("sitting"));
    tab().stopActivity();
    EXPECT_EQ(tab().runningActivityText(), QString());
    EXPECT_FALSE(autonomy().creatorActivitySequenceID());
    EXPECT_TRUE(tab().countdownActive()) << "the stop leaves the pending start alone";
    advance(5.1);
    EXPECT_EQ(tab().runningActivityText(), QStringLiteral("Running: Sitting"));
}

TEST_F(CreatorTab, TheQueueAddsOnlyWhatCanPlayAndRenumbersAfterARemove)
{
    queue.addAnimation(QStringLiteral("mopwell_happy_A"));
    queue.addEvent(QStringLiteral("special.mopwell_happy_A"));
    queue.addEvent(QStringLiteral("special.nothing_like_it"));
    queue.addEvent(QStringLiteral("gag.vacuum"));
    queue.setMoveStyle(QStringLiteral("trot"));
    queue.setMoveDirection(QStringLiteral("left"));
    queue.setMoveDistance(0.125);
    queue.addMove(QString());
    queue.addAnimation(QStringLiteral("mopwell_happy_A"));
    EXPECT_EQ(queue.count(), 4) << "an unknown event and a gag add nothing";
    const QStringList added = rows();
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added.at(1), QStringLiteral("2. Happy A (event)"));
    EXPECT_EQ(added.at(2), QStringLiteral("3. Trot left 13% (move)"));
    EXPECT_EQ(added.at(0).mid(3), added.at(3).mid(3)) << "a repeat is its own entry";
    EXPECT_NE(entryID(0), entryID(3));
    EXPECT_EQ(std::get<CreatorQueueEntry::Move>(queue.entries().at(2).kind).distance, 0.125);

    queue.remove(entryID(1));
    EXPECT_EQ(rows(), (QStringList{added.at(0), "2. Trot left 13% (move)", "3." + added.at(3).mid(2)}));
    queue.remove(entryID(2));
    EXPECT_EQ(rows(), (QStringList{added.at(0), "2. Trot left 13% (move)"})) << "its twin stays";
    EXPECT_EQ(queue.data(queue.index(1), CreatorQueueModel::removeLabelRole).toString(),
              QStringLiteral("Remove Trot left 13% (move)"));

    queue.setMoveDistance(0.01);
    EXPECT_EQ(queue.distanceText(), QStringLiteral("5% of the screen")) << "the slider's lower end";
}

TEST_F(CreatorTab, AJumpNeedsAWindowInViewAndKeepsTheGroundMovesSettings)
{
    queue.setMoveDirection(QStringLiteral("left"));
    queue.setMoveDistance(0.4);
    queue.setMoveStyle(QStringLiteral("jump"));
    EXPECT_FALSE(queue.groundMove());
    EXPECT_FALSE(queue.canAddMove());
    queue.addMove(QStringLiteral("window.anything"));
    EXPECT_EQ(queue.count(), 0);

    openWindow();
    tab().refreshChoices();
    ASSERT_EQ(tab().windowChoices().size(), 1);
    EXPECT_TRUE(queue.canAddMove());
    queue.addMove(tab().windowChoices().first().id);
    ASSERT_EQ(queue.count(), 1);
    EXPECT_TRUE(std::holds_alternative<CreatorQueueEntry::Jump>(queue.entries().front().kind));

    queue.setMoveStyle(QStringLiteral("walk"));
    EXPECT_EQ(queue.moveDirection(), QStringLiteral("left"));
    EXPECT_EQ(queue.moveDistance(), 0.4);
}

TEST_F(CreatorTab, EditsAfterPlayDoNotChangeWhatPlaysAndClearLetsItFinish)
{
    queue.addAnimation(QStringLiteral("mopwell_mouth_aa"));
    queue.addEvent(QStringLiteral("special.mopwell_happy_A"));
    tab().setDelaySeconds(1);
    tab().playQueue(&queue);
    queue.remove(entryID(0));
    queue.addEvent(QStringLiteral("special.mopwell_waving_A"));
    advance(1.01);
    ASSERT_TRUE(tab().queuePlaying());
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_mouth_aa")))
        << "the copy taken at the press plays";

    queue.clear();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_TRUE(tab().queuePlaying()) << "clearing the list does not reach the desktop";
    advance(0.4);
    EXPECT_EQ(base(), std::optional<QString>(QStringLiteral("mopwell_happy_A")));
    advance(3);
    EXPECT_FALSE(tab().queuePlaying());
}

TEST_F(CreatorTab, StopEndsAPlayingQueue)
{
    queue.addEvent(QStringLiteral("special.mopwell_happy_A"));
    queue.addEvent(QStringLiteral("special.mopwell_waving_A"));
    tab().playQueue(&queue);
    ASSERT_TRUE(tab().queuePlaying());
    tab().stopQueue();
    EXPECT_FALSE(tab().queuePlaying());
}

} // namespace
} // namespace plumora::testing
