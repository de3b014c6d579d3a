// The choose-confirm card on the panel's home card, offscreen over the production composition:
// it shows only for a companion of the roster, Return and "Confirm" hand the pack to the
// onboarding (the parked ID cleared first), "No" and the backdrop only forget it.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardModel.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kConfirmPanelSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// A signed-in user who has not been through onboarding, with Pebble active and Zuva beside it.
class ChooseConfirmView : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        signInWithPebbleAndZuva(*model);
    }

    [[nodiscard]] ::testing::AssertionResult loadPanel()
    {
        auto loaded = view.load(kConfirmPanelSurface,
                                {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                                 {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                                {448, 760});
        if (loaded && !view.findItem("companionHomePage"))
            return ::testing::AssertionFailure() << "no home page";
        return loaded;
    }

    OnboardingSession& session() { return *model->onboardingParts().session; }
    CompanionHomeCardModel& card() { return *model->menuPagesSubsystemParts().home->homeCard; }
    bool cardShows()
    {
        QQuickItem* overlay = view.findItem("chooseConfirmOverlay");
        return overlay && overlay->isVisible() && overlay->isEnabled();
    }
    QString question() { return view.findItem("chooseConfirmQuestion")->property("text").toString(); }
    double confirmFill() { return view.property("chooseConfirmConfirm", "color").value<QColor>().alphaF(); }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

// The panel's picture choosers (the profile photo, an image for the feedback) open in the
// person's Pictures folder rather than wherever the program was started. They are made when one
// is first asked for, not with the panel.
using MenuSurfacePictureChoosers = ChooseConfirmView;
TEST_F(MenuSurfacePictureChoosers, OpenInThePicturesFolder)
{
    ASSERT_TRUE(loadPanel());
    EXPECT_EQ(view.rootObject()->findChild<QObject*>(QStringLiteral("avatarImporter")), nullptr)
        << "the choosers were made with the panel";
    model->menuParts().menu->surfaceState()->setAvatarImporterPresented(true);
    const QUrl pictures =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    for (const char* name : {"avatarImporter", "bugReportAttachmentImporter"}) {
        auto* chooser = view.rootObject()->findChild<QObject*>(QLatin1String(name));
        ASSERT_NE(chooser, nullptr) << name;
        EXPECT_EQ(chooser->property("currentFolder").toUrl(), pictures) << name;
    }
}

TEST_F(ChooseConfirmView, ShowsOnlyForACompanionOfTheRoster)
{
    ASSERT_TRUE(loadPanel());
    EXPECT_FALSE(cardShows());
    session().setChooseConfirmPackID(QStringLiteral("nobody"));
    EXPECT_FALSE(card().chooseConfirmShown());
    EXPECT_FALSE(cardShows()) << "no card and no backdrop for an ID the roster lacks";

    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    ASSERT_TRUE(view.waitFor([&] { return cardShows(); }));
    EXPECT_EQ(question(), QStringLiteral("Choose Zuva?"));
    EXPECT_TRUE(view.findItem("chooseConfirmBackdrop")->isVisible());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();

    session().setChooseConfirmPackID(std::nullopt);
    EXPECT_TRUE(view.waitFor([&] { return !view.findItem("chooseConfirmOverlay")->isVisible(); }));
}

TEST_F(ChooseConfirmView, ReturnConfirmsAndHandsThePackToTheOnboarding)
{
    ASSERT_TRUE(loadPanel());
    view.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.window()));
    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    ASSERT_TRUE(view.waitFor([&] { return cardShows(); }));
    const std::uint64_t generation = session().generation;
    std::optional<QString> parkedWhenSelected = QStringLiteral("unset");
    QObject::connect(model->companionParts().companionScene.get(), &CompanionSceneModel::selectedPackChanged,
                     model.get(), [&] { parkedWhenSelected = session().chooseConfirmPackID(); });

    QTest::keyClick(view.window(), Qt::Key_Return);

    EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt);
    EXPECT_EQ(parkedWhenSelected, std::nullopt) << "cleared before the selection began";
    EXPECT_EQ(model->companionParts().companionScene->selectedPack()->id(), QStringLiteral("zuva"));
    EXPECT_EQ(session().generation, generation + 1) << "an onboarding run started";
    EXPECT_TRUE(session().task);
    EXPECT_FALSE(model->menuParts().menu->menuCompanionSwitcherExpanded());
    EXPECT_TRUE(view.waitFor([&] { return !view.findItem("chooseConfirmOverlay")->isVisible(); }));
}

TEST_F(ChooseConfirmView, TheBackdropAndNoDismissWithoutSelecting)
{
    ASSERT_TRUE(loadPanel());
    const std::uint64_t generation = session().generation;
    for (const char* dismiss : {"chooseConfirmBackdrop", "chooseConfirmNo"}) {
        session().setChooseConfirmPackID(QStringLiteral("zuva"));
        ASSERT_TRUE(view.waitFor([&] { return cardShows(); })) << dismiss;
        // The backdrop's middle lies under the card: click its top-left corner instead.
        if (QLatin1String(dismiss) == QLatin1String("chooseConfirmBackdrop")) {
            QQuickItem* backdrop = view.findItem(dismiss);
            QTest::mouseClick(view.window(), Qt::LeftButton, {},
                              backdrop->mapToScene(QPointF(6, 6)).toPoint());
        } else {
            ASSERT_TRUE(view.click(dismiss));
        }
        EXPECT_EQ(session().chooseConfirmPackID(), std::nullopt) << dismiss;
        EXPECT_EQ(model->companionParts().companionScene->selectedPack()->id(), QStringLiteral("pebble"))
            << dismiss;
        EXPECT_EQ(session().generation, generation) << dismiss;
    }
    // A click on the card itself, off its buttons, changes nothing.
    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    ASSERT_TRUE(view.waitFor([&] { return cardShows(); }));
    QQuickItem* panel = view.findItem("chooseConfirmCard");
    QTest::mouseClick(view.window(), Qt::LeftButton, {}, panel->mapToScene(QPointF(8, 8)).toPoint());
    EXPECT_EQ(session().chooseConfirmPackID(), QStringLiteral("zuva"));
}

TEST_F(ChooseConfirmView, ReducedTransparencyStrengthensTheConfirmFill)
{
    ASSERT_TRUE(loadPanel());
    session().setChooseConfirmPackID(QStringLiteral("zuva"));
    ASSERT_TRUE(view.waitFor([&] { return cardShows(); }));
    EXPECT_NEAR(confirmFill(), 0.28, 0.01);
    static_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceTransparency(true);
    EXPECT_TRUE(view.waitFor([&] { return std::abs(confirmFill() - 0.5) < 0.01; }));
}

} // namespace
} // namespace plumora::testing
