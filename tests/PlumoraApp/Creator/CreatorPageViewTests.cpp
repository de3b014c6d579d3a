// The creator tab offscreen in the menu panel of the built model: reached from Settings' entry,
// the seven cards in order, the empty texts without a pack, the jump swap of the queue's move
// row, a fresh page after leaving the tab that keeps the delay, and the typed line on a surface
// made anew (the panel lets its surface go while it stays closed).
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kCreatorPanelSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

QQuickItem* creatorDescendant(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = creatorDescendant(child, name))
            return found;
    }
    return nullptr;
}

class CreatorPageView : public AppModelTestEnvironment
{
protected:
    void build(bool withPack)
    {
        model = std::make_unique<AppModel>(environment());
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        if (withPack)
            loadPackWithScene(
                *model->companionParts().companionScene,
                CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Mopwell"),
                                                    CompanionPackSource::bundled));
        menu().setActiveMenuTab(PlumoraMenuTab::settings);
        ASSERT_TRUE(view.load(kCreatorPanelSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                               {"access", QVariant::fromValue(model->stateParts().access.get())}},
                              {448, 900}));
    }
    void openFromSettings()
    {
        ASSERT_TRUE(view.waitFor([&] { return shows("settingsCreatorEntry"); })) << "no Creator entry";
        QQuickItem* entry = view.findItem("settingsCreatorEntry");
        EXPECT_EQ(entry->property("label").toString(), QStringLiteral("Creator"));
        EXPECT_EQ(entry->property("caption").toString(), QStringLiteral("Content recording tools"));
        EXPECT_EQ(entry->property("icon").toString(), QStringLiteral("movieclapper"));
        QMetaObject::invokeMethod(entry, "activated");
        ASSERT_EQ(menu().activeMenuTab(), PlumoraMenuTab::creator);
        ASSERT_TRUE(view.waitFor([&] { return shows("creatorPage"); }));
    }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(name);
        return item && item->isVisible();
    }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(CreatorPageView, WithoutAPackTheSevenCardsShowTheirEmptyTextsAndTheDelayAndMessageStayUsable)
{
    ASSERT_NO_FATAL_FAILURE(build(false));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());

    const QStringList keys{"delay", "animations", "events", "activities", "mobility", "message", "queue"};
    double lastY = -1;
    for (const QString& key : keys) {
        QQuickItem* card = view.findItem(QStringLiteral("creatorCard-") + key);
        ASSERT_NE(card, nullptr) << key.toStdString();
        EXPECT_GT(card->y(), lastY) << key.toStdString() << " is out of order";
        lastY = card->y();
    }
    QQuickItem* delay = view.findItem("creatorCard-delay");
    EXPECT_EQ(creatorDescendant(delay, "creatorCardEyebrow")->property("text").toString(),
              QStringLiteral("DELAY"));
    EXPECT_EQ(creatorDescendant(delay, "creatorCardTitle")->property("text").toString(),
              QStringLiteral("Trigger Delay"));

    EXPECT_TRUE(shows("creatorAnimationEmpty"));
    EXPECT_EQ(view.findItem("creatorAnimationEmpty")->property("text").toString(),
              QStringLiteral("No companion scene is loaded."));
    EXPECT_TRUE(shows("creatorEventEmpty"));
    EXPECT_TRUE(shows("creatorActivityEmpty"));
    EXPECT_TRUE(shows("creatorDelaySlider"));
    EXPECT_EQ(view.findItem("creatorDelayValue")->property("text").toString(),
              QStringLiteral("Off — fires instantly"));
    EXPECT_TRUE(shows("creatorMessageField"));
    EXPECT_FALSE(view.findItem("creator.message.say")->isEnabled()) << "nothing typed yet";
    EXPECT_TRUE(shows("creatorQueueEmpty"));
    EXPECT_TRUE(shows("creatorNoWindow"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(CreatorPageView, AJumpSwapsTheDirectionPickerForTheWindowAndWalkBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(build(true));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());
    EXPECT_TRUE(shows("creator.animation.play"));
    EXPECT_FALSE(shows("creatorAnimationEmpty"));

    QQuickItem* gait = view.findItem("creator.queue.gait");
    ASSERT_NE(gait, nullptr);
    EXPECT_TRUE(shows("creator.queue.direction"));
    EXPECT_TRUE(shows("creatorQueueDistance"));
    QMetaObject::invokeMethod(gait, "activated", Q_ARG(int, 3)); // jump
    ASSERT_TRUE(view.waitFor([&] { return !shows("creatorQueueDistance"); }));
    EXPECT_FALSE(shows("creator.queue.direction"));
    EXPECT_TRUE(shows("creatorQueueNoWindow"));
    EXPECT_FALSE(view.findItem("creator.queue.addMove")->isEnabled());
    QMetaObject::invokeMethod(gait, "activated", Q_ARG(int, 0)); // walk
    ASSERT_TRUE(view.waitFor([&] { return shows("creatorQueueDistance"); }));
    EXPECT_TRUE(shows("creator.queue.direction"));
    EXPECT_TRUE(view.findItem("creator.queue.addMove")->isEnabled());
}

// What a person scrolled to stays in view while the queue and the pickers change below it.
TEST_F(CreatorPageView, TheColumnKeepsItsPlaceWhenTheQueueAndThePickersChange)
{
    ASSERT_NO_FATAL_FAILURE(build(true));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());
    QQuickItem* page = view.findItem("creatorPage");
    QQuickItem* flickable = creatorDescendant(page, "trackedScrollFlickable");
    ASSERT_NE(flickable, nullptr);
    ASSERT_TRUE(view.waitFor([&] {
        return flickable->property("contentHeight").toDouble() > flickable->height() + 100;
    })) << "the column does not scroll";
    const auto scrollToTheEnd = [&] {
        flickable->setProperty("contentY",
                               flickable->property("contentHeight").toDouble() - flickable->height());
    };
    scrollToTheEnd();
    const double end = flickable->property("contentY").toDouble();
    ASSERT_GT(end, 100);

    QQuickItem* addMove = creatorDescendant(page, "creator.queue.addMove");
    ASSERT_NE(addMove, nullptr);
    for (int round = 0; round < 3; ++round) {
        QMetaObject::invokeMethod(addMove, "activated");
        model->creatorSubsystemParts().page->tab->refreshChoices();
        waitUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_GE(flickable->property("contentY").toDouble(), end - 1)
            << "the column moved up after adding entry " << round + 1;
    }
}

TEST_F(CreatorPageView, LeavingTheTabEmptiesTheQueueAndTheDraftButKeepsTheDelay)
{
    ASSERT_NO_FATAL_FAILURE(build(true));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());
    QMetaObject::invokeMethod(view.findItem("creator.queue.addMove"), "activated");
    ASSERT_TRUE(view.waitFor([&] { return shows("creatorQueueList"); }));
    view.findItem("creatorMessageField")->setProperty("text", QStringLiteral("hello"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("creator.message.say")->isEnabled(); }));
    model->creatorSubsystemParts().page->tab->setDelaySeconds(4);

    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(view.waitFor([&] { return !shows("creatorPage"); }));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());
    ASSERT_TRUE(view.waitFor([&] { return shows("creatorQueueEmpty"); }));
    EXPECT_EQ(view.findItem("creatorMessageField")->property("text").toString(), QString());
    EXPECT_EQ(view.findItem("creatorDelayValue")->property("text").toString(), QStringLiteral("4s"));
}

TEST_F(CreatorPageView, ASurfaceMadeAnewShowsTheLineTypedOnTheOneBefore)
{
    ASSERT_NO_FATAL_FAILURE(build(true));
    ASSERT_NO_FATAL_FAILURE(openFromSettings());
    view.findItem("creatorMessageField")->setProperty("text", QStringLiteral("hello"));

    QmlViewHelper madeAnew;
    ASSERT_TRUE(madeAnew.load(kCreatorPanelSurface,
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                               {"access", QVariant::fromValue(model->stateParts().access.get())}},
                              {448, 900}));
    ASSERT_TRUE(madeAnew.waitFor([&] { return madeAnew.findItem("creatorMessageField") != nullptr; }));
    EXPECT_EQ(madeAnew.findItem("creatorMessageField")->property("text").toString(), QStringLiteral("hello"));
    EXPECT_TRUE(madeAnew.findItem("creator.message.say")->isEnabled());
}

} // namespace
} // namespace plumora::testing
