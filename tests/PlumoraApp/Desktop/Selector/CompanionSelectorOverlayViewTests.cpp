// The selector island offscreen over the real model with the build's companions (Mochi the
// active one): the keys move the focus ring and choose, Escape closes, and the cards
// look as their state says.

#include "../../Companion/Lifecycle/LifecycleModelFixture.h"

#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"
#include "PlumoraApp/Desktop/Selector/DesktopSelectorParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace plumora::testing {
namespace {

class SelectorOverlayView : public LifecycleModel
{
protected:
    void SetUp() override
    {
        startSignedIn();
        PlumoraAccessibility::follow(&accessibility);
    }
    void TearDown() override { PlumoraAccessibility::follow(nullptr); }

    CompanionSelectorOverlayModel& selector() const
    {
        return *model->desktopSelectorParts().companionSelector;
    }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }

    // Opens the island and shows it as the overlay root would, focus seeded.
    ::testing::AssertionResult open()
    {
        model->companionLifecycleParts().companionActivation->presentCompanionSelector();
        auto loaded = view.loadFromModule("Plumora.Desktop.Selector", "CompanionSelectorOverlayView",
                                          {{"selector", QVariant::fromValue(&selector())}}, QSize(1440, 900));
        if (!loaded)
            return loaded;
        // The focus is seeded on the clock's next turn, once the cards exist.
        if (!view.waitFor([&] {
                advance(0);
                return !selector().focusedPackID().isEmpty();
            }))
            return ::testing::AssertionFailure() << "the focus was never seeded";
        view.window()->requestActivate();
        if (!view.waitFor([&] { return view.rootItem()->hasActiveFocus(); }))
            return ::testing::AssertionFailure() << "the island never took the keyboard";
        return ::testing::AssertionSuccess();
    }
    void press(Qt::Key key) { QTest::keyClick(view.window(), key); }
    double ringWidth(const char* packID) const
    {
        QQuickItem* fill = nullptr;
        for (QQuickItem* card : view.findItems(QStringLiteral("selectorCard_") + QLatin1String(packID)))
            for (QQuickItem* item : card->findChildren<QQuickItem*>())
                if (item->objectName() == QLatin1String("orbFill"))
                    fill = item;
        return fill ? fill->property("border").value<QObject*>()->property("width").toDouble() : -1;
    }
    QQuickItem* inCard(const char* packID, const char* name) const
    {
        for (QQuickItem* card : view.findItems(QStringLiteral("selectorCard_") + QLatin1String(packID)))
            for (QQuickItem* item : card->findChildren<QQuickItem*>())
                if (item->objectName() == QLatin1String(name))
                    return item;
        return nullptr;
    }

    SimAccessibilitySettings accessibility;
    QmlViewHelper view;
};

TEST_F(SelectorOverlayView, ShowsOneCardPerCompanionWithTheFocusOnTheActiveOne)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.findItems(QStringLiteral("selectorCard_mochi")).size(), 1);
    EXPECT_EQ(view.findItems(QStringLiteral("selectorCard_tansy")).size(), 1);
    EXPECT_EQ(selector().focusedPackID(), QStringLiteral("mochi"));
    EXPECT_EQ(ringWidth("mochi"), 1.4) << "the focused card's ring is the wide one";
    EXPECT_EQ(ringWidth("tansy"), 1.0);
}

TEST_F(SelectorOverlayView, ArrowsWalkTheFocusAndUpGoesToTheCloseButton)
{
    ASSERT_TRUE(open());
    press(Qt::Key_Right);
    EXPECT_EQ(selector().focusedPackID(), QStringLiteral("mopwell"));
    EXPECT_EQ(ringWidth("mopwell"), 1.4);
    EXPECT_EQ(ringWidth("mochi"), 1.0);
    // The cards after Mochi's, in the order of the companions' names.
    for (const char* next : {"quillet", "tansy", "vavad", "wrenlo", "zuva"}) {
        press(Qt::Key_Right);
        EXPECT_EQ(selector().focusedPackID(), QLatin1String(next));
    }
    press(Qt::Key_Right);
    EXPECT_TRUE(selector().closeFocused()) << "one past the last card";
    EXPECT_TRUE(view.waitFor([&] {
        return view.findItem(QStringLiteral("selectorCloseCircle"))->scale() == 1.04;
    })) << "highlighted";
    press(Qt::Key_Left);
    EXPECT_EQ(selector().focusedPackID(), QStringLiteral("zuva"));
    press(Qt::Key_Up);
    EXPECT_TRUE(selector().closeFocused());
    press(Qt::Key_Down);
    EXPECT_EQ(selector().focusedPackID(), QStringLiteral("mochi"));
}

TEST_F(SelectorOverlayView, ReturnOnAnotherCardClosesTheIslandAndSwapsAfterTheCollapse)
{
    ASSERT_TRUE(open());
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_FALSE(menu().companionSelectorPresented());
    EXPECT_TRUE(menu().companionSelectorOverlayPromoted());
    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
    advance(0.43);
    EXPECT_FALSE(menu().companionSelectorOverlayPromoted());
    EXPECT_TRUE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
}

TEST_F(SelectorOverlayView, EscapeClosesWithoutASwap)
{
    ASSERT_TRUE(open());
    press(Qt::Key_Right);
    press(Qt::Key_Escape);
    EXPECT_FALSE(menu().companionSelectorPresented());
    EXPECT_TRUE(view.waitFor([&] { return !view.findItem(QStringLiteral("selectorBackdrop"))->isVisible(); }))
        << "the backdrop stops catching clicks";
    advance(0.5);
    EXPECT_FALSE(menu().companionSelectorOverlayPromoted());
    EXPECT_FALSE(model->companionLifecycleParts().companionActivation->companionSwapRunning());
}

TEST_F(SelectorOverlayView, TheActiveCardIsGreenAndMarkedOnlyWithDifferentiateWithoutColour)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(inCard("mochi", "orbFill")->property("color").value<QColor>(),
              QColor::fromRgbF(0.204f, 0.780f, 0.349f));
    EXPECT_EQ(inCard("tansy", "orbFill")->property("color").value<QColor>(),
              QColor::fromRgbF(0.95f, 0.78f, 0.28f));
    EXPECT_FALSE(inCard("mochi", "orbCheckMark")->isVisible());

    accessibility.setDifferentiateWithoutColor(true);
    EXPECT_TRUE(inCard("mochi", "orbCheckMark")->isVisible());
    EXPECT_FALSE(inCard("tansy", "orbCheckMark")->isVisible()) << "only the active card is marked";
}

TEST_F(SelectorOverlayView, AClickBesideTheIslandCloses)
{
    ASSERT_TRUE(open());
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 860));
    EXPECT_FALSE(menu().companionSelectorPresented());
}

TEST_F(SelectorOverlayView, TheCloseButtonClosesOnALeftClickOnly)
{
    ASSERT_TRUE(open());
    const QPoint close(1306, 153);
    QTest::mouseClick(view.window(), Qt::RightButton, Qt::NoModifier, close);
    EXPECT_TRUE(menu().companionSelectorPresented()) << "a right click does nothing";
    QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier, close);
    EXPECT_FALSE(menu().companionSelectorPresented());
}

} // namespace
} // namespace plumora::testing
