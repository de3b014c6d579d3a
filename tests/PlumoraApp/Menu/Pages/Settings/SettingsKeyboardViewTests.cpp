// The settings page and a guest's sign-in page by keyboard and for a screen reader, offscreen in
// the production composition: Tab goes round every control in reading order, each has a role and
// a name (never a symbol's file name) and rings its focus, and Space presses what it stops on.
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageViewFixture.h"

#include <QAccessible>
#include <QRegularExpression>

namespace plumora::testing {
namespace {

class SettingsKeyboardView : public SettingsPageView
{
protected:
    struct Stop
    {
        QQuickItem* item = nullptr;
        QString name;
        QAccessible::Role role = QAccessible::NoRole;
        QPointF place;
        bool ringed = false;
    };

    // Every control Tab stops on, once round from the window's start.
    std::vector<Stop> tabStops()
    {
        view.settle();
        view.window()->contentItem()->forceActiveFocus();
        std::vector<Stop> stops;
        for (int press = 0; press < 120; ++press) {
            QTest::keyClick(view.window(), Qt::Key_Tab);
            QQuickItem* focused = view.window()->activeFocusItem();
            if (!focused || (!stops.empty() && focused == stops.front().item))
                break;
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focused);
            QQuickItem* ring = focused->findChild<QQuickItem*>(QStringLiteral("focusRing"));
            stops.push_back({.item = focused,
                             .name = node ? node->text(QAccessible::Name) : QString(),
                             .role = node ? node->role() : QAccessible::NoRole,
                             .place = focused->mapToScene(QPointF(0, 0)),
                             .ringed = ring && ring->isVisible()});
        }
        return stops;
    }

    static QStringList namesOf(const std::vector<Stop>& stops)
    {
        QStringList names;
        for (const Stop& stop : stops)
            names.append(stop.name);
        return names;
    }

    // Each stop has a role and a name a person understands, rings its focus when it draws its own
    // ring, and comes after the one before it in reading order (below it, or beside it on its
    // right).
    static void expectReadableInOrder(const std::vector<Stop>& stops)
    {
        static const QRegularExpression fileLike(QStringLiteral("^[a-z0-9]+(\\.[a-z0-9]+)+$"));
        for (std::size_t index = 0; index < stops.size(); ++index) {
            const Stop& stop = stops[index];
            EXPECT_NE(stop.role, QAccessible::NoRole) << "stop " << index << " has no role";
            EXPECT_NE(stop.role, QAccessible::Client) << "stop " << index << " has no role";
            EXPECT_FALSE(stop.name.isEmpty()) << "stop " << index << " has no name";
            EXPECT_FALSE(fileLike.match(stop.name).hasMatch())
                << "named after a file: " << stop.name.toStdString();
            if (stop.item->objectName() == QStringLiteral("focusTarget")) {
                EXPECT_TRUE(stop.ringed) << stop.name.toStdString() << " has the focus but no ring";
            }
            if (index == 0)
                continue;
            const QPointF before = stops[index - 1].place;
            const bool below = stop.place.y() > before.y() + 4;
            const bool besideOnTheRight =
                std::abs(stop.place.y() - before.y()) <= 4 && stop.place.x() > before.x();
            EXPECT_TRUE(below || besideOnTheRight)
                << stop.name.toStdString() << " at " << stop.place.x() << "," << stop.place.y()
                << " comes after " << stops[index - 1].name.toStdString() << " at " << before.x() << ","
                << before.y();
        }
    }
};

TEST_F(SettingsKeyboardView, AGuestReachesEveryWayInAndTheFormInReadingOrder)
{
    ASSERT_NO_FATAL_FAILURE(show());
    surfaceState().setEmailAuthExpanded(true);
    const std::vector<Stop> stops = tabStops();
    ASSERT_NO_FATAL_FAILURE(expectReadableInOrder(stops));
    const QStringList names = namesOf(stops);
    for (const char* expected : {"Email", "Password", "Sign In", "Create Account"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected)))
            << expected << " is not reached; Tab stops on " << names.join(", ").toStdString();
}

TEST_F(SettingsKeyboardView, EnterOnTheEmailTileOpensTheFormWithTheCaretInItsFirstField)
{
    ASSERT_NO_FATAL_FAILURE(show());
    model->accountParts().account->profileAuth()->setMode(PlumoraProfileAuthMode::createAccount);
    const std::vector<Stop> stops = tabStops();
    const auto tile =
        std::find_if(stops.begin(), stops.end(), [](const Stop& stop) { return stop.name == u"Email"; });
    ASSERT_NE(tile, stops.end()) << "Tab stops on " << namesOf(stops).join(", ").toStdString();
    tile->item->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Return);
    ASSERT_TRUE(view.waitFor([&] {
        QQuickItem* focused = view.window()->activeFocusItem();
        return focused && focused->objectName() == u"displayNameField";
    })) << "the caret is in "
        << (view.window()->activeFocusItem() ? view.window()->activeFocusItem()->objectName().toStdString()
                                             : "nothing");
    // The panel asks for the field again (as it does when the page's layout changes): the caret
    // stays in the field shown, not handed on by the measuring copy's.
    surfaceState().setFocusedField(std::nullopt);
    surfaceState().setFocusedField(PlumoraMenuSurface::FocusField::displayName);
    view.settle();
    QQuickItem* focused = view.window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("displayNameField"));
    EXPECT_FALSE(item("measuringCopy")->isAncestorOf(focused))
        << "the caret is in the measuring copy's field";
}

TEST_F(SettingsKeyboardView, SpaceOnTheOtherFormsButtonSwitchesTheForm)
{
    ASSERT_NO_FATAL_FAILURE(show());
    surfaceState().setEmailAuthExpanded(true);
    ProfileAuthController& sheet = *model->accountParts().account->profileAuth();
    sheet.setMode(PlumoraProfileAuthMode::signIn);
    const std::vector<Stop> stops = tabStops();
    const auto createAccount = std::find_if(stops.begin(), stops.end(),
                                            [](const Stop& stop) { return stop.name == u"Create Account"; });
    ASSERT_NE(createAccount, stops.end());
    createAccount->item->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    EXPECT_EQ(sheet.mode(), PlumoraProfileAuthMode::createAccount) << "Space did not switch the form";
    // The display name now stands first in the form: after the e-mail tile, before the e-mail
    // field. Tab goes round, so the neighbours are counted round too.
    const QStringList names = namesOf(tabStops());
    const auto nameAt = names.indexOf(u"Display Name");
    ASSERT_NE(nameAt, -1) << names.join(", ").toStdString();
    EXPECT_EQ(names[(nameAt + 1) % names.size()], QStringLiteral("Email")) << names.join(", ").toStdString();
    EXPECT_EQ(names[(nameAt + names.size() - 1) % names.size()], QStringLiteral("Email"))
        << names.join(", ").toStdString();
}

TEST_F(SettingsKeyboardView, ASignedInUserOpensASectionAndFlipsASwitchByKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(show());
    signIn();
    std::vector<Stop> stops = tabStops();
    ASSERT_NO_FATAL_FAILURE(expectReadableInOrder(stops));
    const auto header = std::find_if(stops.begin(), stops.end(),
                                     [](const Stop& stop) { return stop.name == u"Notifications"; });
    ASSERT_NE(header, stops.end()) << "Tab stops on " << namesOf(stops).join(", ").toStdString();
    header->item->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Space);
    ASSERT_TRUE(view.waitFor([&] {
        return surfaceState().settingsExpandedSection() == SettingsAccordionSection::notifications;
    })) << "Space did not open the section";

    stops = tabStops();
    ASSERT_NO_FATAL_FAILURE(expectReadableInOrder(stops));
    const auto toggle = std::find_if(stops.begin(), stops.end(),
                                     [](const Stop& stop) { return stop.role == QAccessible::CheckBox; });
    ASSERT_NE(toggle, stops.end()) << "no switch of the section is reached";
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(toggle->item);
    const bool wasOn = node->state().checked;
    toggle->item->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view.window(), Qt::Key_Return);
    EXPECT_TRUE(view.waitFor([&] { return bool(node->state().checked) != wasOn; }))
        << "Enter did not flip " << toggle->name.toStdString();
}

} // namespace
} // namespace plumora::testing
