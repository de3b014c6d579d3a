// What the top-panel band draws with the companion living there: the black band, and in it the
// loaded figure in each way it shows itself.

#include "../../Companion/CompanionTestPacks.h"
#include "../../Companion/OverlayCompanionFixture.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/NotchDashboardFactsRelay.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QDateTime kBandNow(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC);

double referenceSeconds(const QDateTime& at)
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(at) / 1000.0;
}

class BandPresence final : public NotchDashboardFacts
{
public:
    NotchPresenceState notchPresenceState() const override { return state; }
    NotchShoulder notchInteractionShoulder() const override { return shoulder; }
    // Long enough ago that the figure has slid in and risen.
    QDateTime notchPresenceTransitionStartedAt() const override { return kBandNow.addSecs(-10); }
    std::optional<QString> notchPresenceMessage() const override { return std::nullopt; }
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime&) const override
    {
        return std::nullopt;
    }
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override { return std::nullopt; }

    NotchPresenceState state = NotchPresenceState::crown;
    NotchShoulder shoulder = NotchShoulder::left;
};

struct BandCase
{
    const char* name;
    NotchPresenceState state;
    NotchShoulder shoulder;
    // The clip the figure plays there.
    const char* clip;
};

class BandFigure : public ::testing::TestWithParam<BandCase>, protected OverlayCompanion
{
protected:
    void SetUp() override
    {
        loadPackWithScene(scene, pebblePack());
        scene.updateState([](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
    }

    ::testing::AssertionResult load()
    {
        return view.loadFromModule("Plumora.Desktop.Stage", "NotchOverlayDashboardView",
                                   {{"dashboard", QVariant::fromValue(static_cast<QObject*>(&dashboard))},
                                    {"companionStage", QVariant::fromValue(static_cast<QObject*>(&scene))},
                                    {"host", QVariant::fromValue(static_cast<QObject*>(&scene))},
                                    {"renderSeconds", referenceSeconds(kBandNow)},
                                    {"screenName", "no such screen"}},
                                   {800, 300});
    }

    // The band's figure, once it has drawn a frame.
    NativeSpineCompanionView* drawnFigure()
    {
        QQuickItem* band = view.findItem(QStringLiteral("notchChrome"));
        QQuickItem* peek = band ? band->findChild<QQuickItem*>(QStringLiteral("notchPeekFigure")) : nullptr;
        auto* figure = peek ? peek->property("renderView").value<NativeSpineCompanionView*>() : nullptr;
        if (!figure || !view.waitFor([&] { return figure->drawnFrameCount() > 0; }))
            return nullptr;
        return figure;
    }

    // Pixels of the band (the built-in 424 × 30 one at the top centre) that are not its black:
    // the figure drawn in it.
    int figurePixelsInTheBand() const
    {
        const QImage image = view.grab();
        int figure = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 188; x < 612; ++x) {
                const QColor c = QmlViewHelper::pixelAt(image, {x, y});
                figure += c != QColor(Qt::white) && qGray(c.rgb()) > 40;
            }
        return figure;
    }

    BandPresence presence;
    NotchOverlayDashboardModel dashboard{{.scene = scene, .facts = presence}};
    QmlViewHelper view;
};

TEST_P(BandFigure, TheBandDrawsTheFigure)
{
    const BandCase& c = GetParam();
    presence.state = c.state;
    presence.shoulder = c.shoulder;
    playback.setCompanionPlayback(QStringLiteral("pebble_") + QLatin1String(c.clip), true, {}, {}, false, 1);
    ASSERT_TRUE(load());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    ASSERT_NE(drawnFigure(), nullptr) << "the band's figure draws no frame";
    // The top of its head at least (the bare band has some 60 pixels of soft edge).
    EXPECT_GT(figurePixelsInTheBand(), 300);
}

INSTANTIATE_TEST_SUITE_P(
    States, BandFigure,
    ::testing::Values(
        BandCase{"crownOnTheLeft", NotchPresenceState::crown, NotchShoulder::left, "notch_idle_loop"},
        BandCase{"crownOnTheRight", NotchPresenceState::crown, NotchShoulder::right, "notch_idle_loop"},
        BandCase{"onTheCouch", NotchPresenceState::crown, NotchShoulder::left, "notch_sitting_A_loop"},
        BandCase{"peek", NotchPresenceState::peek, NotchShoulder::left, "notch_idle_loop"},
        BandCase{"speaking", NotchPresenceState::speaking, NotchShoulder::right, "notch_idle_loop"}),
    [](const auto& info) { return std::string(info.param.name); });

// While browser awareness hides the companion, the stand-in figure (hands over its eyes) has
// come out whole in the band's left lane once its reveal has run.
TEST(SuppressionFigure, StandsWholeInTheBandsLeftLane)
{
    OverlayCompanion companion;
    BrowserAwarenessSuppressionTracker tracker(companion.clock, nullptr);
    tracker.syncSuppressionTrack(true, NotchShoulder::left);
    // No placement: the companion wears its crown at the left shoulder.
    NotchDashboardFactsRelay notchFacts;
    NotchOverlayDashboardModel dashboard{
        {.scene = companion.scene, .facts = notchFacts, .tracker = &tracker}};
    QmlViewHelper view;
    ASSERT_TRUE(
        view.loadFromModule("Plumora.Desktop.Stage", "NotchOverlayDashboardView",
                            {{"dashboard", QVariant::fromValue(static_cast<QObject*>(&dashboard))},
                             {"companionStage", QVariant::fromValue(static_cast<QObject*>(&companion.scene))},
                             {"host", QVariant::fromValue(static_cast<QObject*>(&companion.scene))},
                             {"renderSeconds", referenceSeconds(companion.clock.now().addSecs(10))},
                             {"screenName", "no such screen"},
                             {"suppressionPreviewSource", dashboard.suppressionPreviewSource()}},
                            {800, 300}));
    // The built-in band is 424 wide at the top centre (x 188 to 612); its left lane is 100 wide.
    const auto isFigure = [](QColor c) { return c.red() > 150 && c.red() > c.blue() + 40; };
    int inLane = 0;
    int elsewhere = 0;
    ASSERT_TRUE(view.waitFor([&] {
        const QImage image = view.grab();
        inLane = elsewhere = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 150; x < 650; ++x) {
                if (!isFigure(QmlViewHelper::pixelAt(image, {x, y})))
                    continue;
                (x >= 188 && x < 288 ? inLane : elsewhere) += 1;
            }
        return inLane > 60 * 24;
    })) << inLane
        << " figure pixels in the lane";
    EXPECT_EQ(elsewhere, 0) << "the figure reaches out of its lane";
}

} // namespace
} // namespace plumora::testing
