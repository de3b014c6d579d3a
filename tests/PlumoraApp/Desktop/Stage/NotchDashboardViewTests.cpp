#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QDateTime kNotchNow(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC);

// The notch presence as autonomy would keep it: a speaking companion on the right shoulder.
class ScriptedNotchFacts final : public NotchDashboardFacts
{
public:
    NotchPresenceState notchPresenceState() const override { return state; }
    NotchShoulder notchInteractionShoulder() const override { return NotchShoulder::right; }
    QDateTime notchPresenceTransitionStartedAt() const override { return kNotchNow.addSecs(-5); }
    std::optional<QString> notchPresenceMessage() const override { return message; }
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime&) const override
    {
        return std::nullopt;
    }
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override { return std::nullopt; }

    NotchPresenceState state = NotchPresenceState::speaking;
    std::optional<QString> message;
};

class NotchDashboardView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CompanionRuntimeState state = scene.state();
        state.activePlacement = CompanionPlacement::notch;
        scene.setState(state);
    }

    ::testing::AssertionResult load()
    {
        return view.loadFromModule(
            "Plumora.Desktop.Stage", "NotchOverlayDashboardView",
            {{"dashboard", QVariant::fromValue(static_cast<QObject*>(&dashboard))},
             {"renderSeconds",
              QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(kNotchNow) / 1000.0},
             {"screenName", "no such screen"}},
            {800, 300});
    }

    VirtualClock clock{kNotchNow};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    ScriptedNotchFacts facts;
    NotchOverlayDashboardModel dashboard{{.scene = scene, .facts = facts}};
    QSignalSpy primaryTaps{&dashboard, &NotchOverlayDashboardModel::primaryTapped};
    QmlViewHelper view;
};

TEST_F(NotchDashboardView, DrawsTheBlackBandAtTheTopCentreAndTheLineUnderIt)
{
    facts.message = QStringLiteral("Still here!");
    ASSERT_TRUE(load());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    // The built-in 224 × 30 notch: a 424-point band centred on the 800-point overlay.
    const QQuickItem* chrome = view.findItem("notchChrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->width(), 424);
    EXPECT_EQ(chrome->height(), 30);
    EXPECT_EQ(chrome->mapToScene({0, 0}), QPointF(188, 0));
    EXPECT_EQ(view.pixel({400, 12}), QColor(Qt::black));
    // Beside the band the overlay stays clear.
    EXPECT_EQ(view.pixel({100, 12}), QColor(Qt::white));
    EXPECT_TRUE(view.property("notchPresenceCaption", "visible").toBool());
    EXPECT_EQ(view.property("notchCaptionText", "text"), QVariant("Still here!"));
    EXPECT_FALSE(view.property("notchCaptionStack", "visible").toBool());
}

TEST_F(NotchDashboardView, ClicksOnTheBandReachTheInteraction)
{
    ASSERT_TRUE(load());
    EXPECT_TRUE(view.property("notchChromeSurface", "enabled").toBool());
    ASSERT_TRUE(view.click("notchChromeSurface"));
    EXPECT_EQ(primaryTaps.count(), 1);
}

TEST_F(NotchDashboardView, WithTheCompanionOnTheDesktopTheBandTakesNoClicks)
{
    CompanionRuntimeState state = scene.state();
    state.activePlacement = CompanionPlacement::desktop;
    scene.setState(state);
    ASSERT_TRUE(load());
    EXPECT_FALSE(view.property("notchChromeSurface", "enabled").toBool());
}

} // namespace
} // namespace plumora::testing
