// The panel's accessibility tree over the built model, offscreen: each tab's page is exposed once,
// the hidden copy that measures its height not at all, and what can take the focus is named. Offscreen no
// assistive tool is active, so the tree holds only the items that declare their accessibility themselves: the
// tabs whose pages have some. Tab goes over each page's controls, every one named and ringed, and
// Shift+Tab back.
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "TestSupport/QmlViewHelper.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace plumora::testing {
namespace {

class PanelAccessibilityTree : public AppModelTestEnvironment,
                               public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // As the bundled configuration has it, so the quests tab shows.
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        model = std::make_unique<AppModel>(environment());
        signInWithPebbleAndZuva(*model);
        ASSERT_TRUE(view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml")),
                              {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())}},
                              {448, 900}));
    }

    QQuickItem* displayedPage() const
    {
        auto* stack = view.findItem<QQuickItem>("pageStack");
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    // Every node of the window's tree, depth first, as an assistive tool walks it.
    std::vector<QAccessibleInterface*> treeNodes() const
    {
        std::vector<QAccessibleInterface*> nodes;
        const auto walk = [&nodes](const auto& self, QAccessibleInterface* node, int depth) -> void {
            if (!node || depth > 100)
                return;
            nodes.push_back(node);
            for (int index = 0; index < node->childCount(); ++index)
                self(self, node->child(index), depth + 1);
        };
        walk(walk, QAccessible::queryAccessibleInterface(view.window()), 0);
        return nodes;
    }

    // The page's controls that `key` (Tab or Shift+Tab) stops on, once round the window.
    std::vector<QQuickItem*> pageTabStops(Qt::Key key)
    {
        view.window()->contentItem()->forceActiveFocus();
        std::vector<QQuickItem*> stops;
        QQuickItem* first = nullptr;
        for (int press = 0; press < 300; ++press) {
            QTest::keyClick(view.window(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QQuickItem* focused = view.window()->activeFocusItem();
            if (!focused || focused == first)
                break;
            if (!first)
                first = focused;
            if (displayedPage()->isAncestorOf(focused))
                stops.push_back(focused);
        }
        return stops;
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_P(PanelAccessibilityTree, ExposesThePageOnceAndNothingOfItsMeasuringCopy)
{
    const QString tab = QString::fromLatin1(GetParam());
    MenuRoutingModel& menu = *model->menuParts().menu;
    ASSERT_TRUE(menu.isMenuTabVisible(tab));
    menu.selectMenuTab(tab);
    auto* stack = view.findItem<QQuickItem>("pageStack");
    ASSERT_TRUE(view.waitFor([&] { return displayedPage() && !stack->property("busy").toBool(); }));
    view.settle();
    auto* copy = view.findItem<QQuickItem>("measuringCopy");
    ASSERT_NE(copy, nullptr);

    std::set<QObject*> seen;
    int onThePage = 0;
    for (QAccessibleInterface* node : treeNodes()) {
        if (!node->object())
            continue;
        EXPECT_TRUE(seen.insert(node->object()).second)
            << "exposed twice: " << node->text(QAccessible::Name).toStdString();
        auto* item = qobject_cast<QQuickItem*>(node->object());
        if (!item)
            continue;
        EXPECT_FALSE(copy->isAncestorOf(item))
            << "the measuring copy exposes \"" << node->text(QAccessible::Name).toStdString() << "\"";
        if (displayedPage()->isAncestorOf(item))
            ++onThePage;
    }
    EXPECT_GT(onThePage, 0) << "nothing of the page is exposed";
}

// What a screen reader can move to: every focusable node says what it is and what it is called,
// in words, never a symbol's file name.
TEST_P(PanelAccessibilityTree, EveryFocusableNodeHasARoleAndAName)
{
    const QString tab = QString::fromLatin1(GetParam());
    MenuRoutingModel& menu = *model->menuParts().menu;
    menu.selectMenuTab(tab);
    auto* stack = view.findItem<QQuickItem>("pageStack");
    ASSERT_TRUE(view.waitFor([&] { return displayedPage() && !stack->property("busy").toBool(); }));
    view.settle();
    static const QRegularExpression fileLike(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)+$"));
    for (QAccessibleInterface* node : treeNodes()) {
        if (!node->state().focusable || node->state().invisible)
            continue;
        const QString name = node->text(QAccessible::Name);
        EXPECT_NE(node->role(), QAccessible::NoRole) << name.toStdString();
        EXPECT_NE(node->role(), QAccessible::Client) << name.toStdString();
        const auto* item = qobject_cast<QQuickItem*>(node->object());
        EXPECT_FALSE(name.isEmpty()) << "a focusable "
                                     << (item ? item->parentItem()->objectName().toStdString() : "")
                                     << " has no name";
        EXPECT_FALSE(fileLike.match(name).hasMatch()) << "named after a file: " << name.toStdString();
    }
}

// What a keyboard meets on the page: Tab stops on each of its controls once, each says what it is
// and what it is called and rings its focus, and Shift+Tab goes back through them in turn.
TEST_P(PanelAccessibilityTree, TabGoesOverThePagesControlsAndShiftTabBack)
{
    const QString tab = QString::fromLatin1(GetParam());
    MenuRoutingModel& menu = *model->menuParts().menu;
    menu.selectMenuTab(tab);
    auto* stack = view.findItem<QQuickItem>("pageStack");
    ASSERT_TRUE(view.waitFor([&] { return displayedPage() && !stack->property("busy").toBool(); }));
    view.settle();
    const std::vector<QQuickItem*> forward = pageTabStops(Qt::Key_Tab);
    ASSERT_FALSE(forward.empty()) << "Tab reaches nothing on the page";
    static const QRegularExpression fileLike(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)+$"));
    std::set<QQuickItem*> once;
    QStringList names;
    for (QQuickItem* stop : forward) {
        EXPECT_TRUE(once.insert(stop).second) << "Tab stops twice on " << stop->objectName().toStdString();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stop);
        ASSERT_NE(node, nullptr);
        const QString name = node->text(QAccessible::Name);
        names.append(name);
        EXPECT_NE(node->role(), QAccessible::NoRole) << name.toStdString();
        EXPECT_NE(node->role(), QAccessible::Client) << name.toStdString();
        EXPECT_FALSE(name.isEmpty()) << "a stop in " << stop->parentItem()->objectName().toStdString()
                                     << " has no name";
        EXPECT_FALSE(fileLike.match(name).hasMatch()) << "named after a file: " << name.toStdString();
        if (stop->objectName() == QStringLiteral("focusTarget")) {
            stop->forceActiveFocus(Qt::TabFocusReason);
            auto* ring = stop->findChild<QQuickItem*>(QStringLiteral("focusRing"));
            EXPECT_TRUE(ring && ring->isVisible()) << name.toStdString() << " has the focus but no ring";
        }
    }
    // Tab goes round the window, so the walk back is read round too, from the same first stop.
    std::vector<QQuickItem*> backward = pageTabStops(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    const auto start = std::find(backward.begin(), backward.end(), forward.front());
    if (start != backward.end())
        std::rotate(backward.begin(), start, backward.end());
    EXPECT_EQ(backward, forward) << "Tab stops on " << names.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabs, PanelAccessibilityTree,
                         ::testing::Values("home", "inventory", "quests", "friends", "settings"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace plumora::testing
