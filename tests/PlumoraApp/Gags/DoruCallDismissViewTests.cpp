// The call's dismiss button on the overlay root's desktop stage, offscreen over the production
// composition with the Doru test pack: it shows beside the figure only while a call runs, and a
// press on it hangs up on release, even when the pointer was let go elsewhere.

#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/Shell/OverlayRootOnTheModel.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickWindow>
#include <QTest>

namespace plumora::testing {
namespace {

class DoruCallDismissView : public GagsOnModel
{
protected:
    [[nodiscard]] ::testing::AssertionResult loadStage()
    {
        return testing::loadOverlayRootOnTheModel(view, *model, {900, 600});
    }
    QQuickItem* button() const { return view.findItem(QStringLiteral("doruCallDismissButton")); }
    bool buttonShows() const
    {
        const QQuickItem* item = button();
        return item && item->isVisible() && item->isEnabled();
    }
    QPoint buttonCentre() const
    {
        return button()->mapToScene(QPointF(button()->width() / 2, button()->height() / 2)).toPoint();
    }

    QmlViewHelper view;
};

TEST_F(DoruCallDismissView, TheButtonShowsBesideTheFigureOnlyDuringACall)
{
    stage().setDesktopCompanionProgress(0.5);
    ASSERT_TRUE(loadStage());
    EXPECT_FALSE(buttonShows());
    call().begin(true);
    ASSERT_TRUE(view.waitFor([&] { return buttonShows(); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(button()->size(), QSizeF(30, 30));
    const DesktopCompanionStageState& state = *model->desktopSubsystemParts().stage->desktopStageState;
    const QPointF expected = call().dismissButtonCenter(state.figureOrigin(), state.avatarSize());
    const QPointF centre = button()->mapToItem(button()->parentItem()->parentItem(), QPointF(15, 15));
    EXPECT_NEAR(centre.x(), expected.x(), 0.5);
    EXPECT_NEAR(centre.y(), expected.y(), 0.5);

    call().cancelIfActive();
    EXPECT_TRUE(view.waitFor([&] { return !buttonShows(); }));
}

// The gags' layer stays mounted: its view loads at the first call and is kept when the call ends,
// so the button fades out where it stood and the next call's fades in again.
TEST_F(DoruCallDismissView, TheGagsViewLoadsAtTheFirstCallAndStaysForTheNext)
{
    stage().setDesktopCompanionProgress(0.5);
    ASSERT_TRUE(loadStage());
    EXPECT_EQ(button(), nullptr) << "the gags' view loaded before their first use";
    call().begin(true);
    ASSERT_TRUE(view.waitFor([&] { return buttonShows(); }));
    const QQuickItem* first = button();

    call().cancelIfActive();
    ASSERT_TRUE(view.waitFor([&] { return !buttonShows(); }));
    EXPECT_EQ(button(), first) << "the view went with the call";
    call().begin(true);
    ASSERT_TRUE(view.waitFor([&] { return buttonShows(); }));
    EXPECT_EQ(button(), first);
}

TEST_F(DoruCallDismissView, APressReleasedAwayFromTheButtonStillHangsUp)
{
    stage().setDesktopCompanionProgress(0.5);
    ASSERT_TRUE(loadStage());
    call().begin(true);
    ASSERT_TRUE(view.waitFor([&] { return buttonShows(); }));
    const QPoint at = buttonCentre();
    QTest::mousePress(view.window(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(call().calling()) << "it acts on release";
    QTest::mouseMove(view.window(), at + QPoint(120, -80));
    QTest::mouseRelease(view.window(), Qt::LeftButton, {}, at + QPoint(120, -80));
    EXPECT_FALSE(call().calling());
    EXPECT_EQ(gagMessages().back(), QStringLiteral("doru_call_completed:user_dismissed"));
}

} // namespace
} // namespace plumora::testing
