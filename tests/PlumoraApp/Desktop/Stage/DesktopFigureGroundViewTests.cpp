// Where the drawn companion stands on the desktop stage: its feet on the floor, a window's top
// edge or the panel, its ground shadow under it, and its bubble clear above its head.

#include "../../Companion/CompanionTestPacks.h"
#include "../../Companion/OverlayCompanionFixture.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/GroundShadowPicture.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickWindow>

#include <limits>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace figure_ground {
namespace {

const QUrl kOverlayRoot(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml"));
constexpr QSize kWindow(1000, 700);

// The figure's body colour, which neither shadow nor the white stage has.
bool isFigureColour(const QColor& c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40;
}

// The lowest row of the picture that holds the figure's own colour; -1 without one.
int lowestFigureRow(const QImage& picture)
{
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            if (isFigureColour(picture.pixelColor(x, y)))
                return y;
    return -1;
}

class FigureOnStage : public ::testing::Test, protected OverlayCompanion
{
protected:
    void SetUp() override { standOnStage(pebblePack()); }

    void standOnStage(const CompanionPack& pack)
    {
        loadPackWithScene(scene, pack);
        stage.renderPlayback()->follow(scene);
        stage.measureFeetOf(scene);
        stage.setDesktopCompanionScale(1);
        stage.setDesktopCompanionProgress(0.5);
        stageState.setPack(scene.selectedPackIDText(), 1);
        OverlayLayerSlots::RootFacts facts;
        facts.overlayShouldBeVisible = true;
        rootState.setFacts(facts);
        ASSERT_TRUE(view.load(kOverlayRoot,
                              {{QStringLiteral("parts"), QVariant::fromValue(DesktopOverlayParts{
                                                             .companionStage = &scene,
                                                             .companionPosition = stage.positionModel(),
                                                             .stageModel = &stage,
                                                             .rootState = &rootState,
                                                             .stageState = &stageState})}},
                              kWindow));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        QQuickItem* avatar = view.findItem(QStringLiteral("desktopCompanion"));
        ASSERT_NE(avatar, nullptr);
        figure = avatar->property("renderView").value<NativeSpineCompanionView*>();
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(view.waitFor([&] { return figure->drawnFrameCount() > 0; }));
    }

    QImage drawnPicture()
    {
        const int drawnBefore = figure->drawnFrameCount();
        view.waitFor([&] { return figure->drawnFrameCount() > drawnBefore; }, std::chrono::milliseconds(300));
        return view.grab();
    }

    QRectF itemRect(const char* name)
    {
        QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    OverlayRootState rootState;
    QmlViewHelper view;
    NativeSpineCompanionView* figure = nullptr;
};

WalkablePlatform windowTop(double height)
{
    return {QStringLiteral("window-1"), height, 0.3, 0.7};
}

struct Ground
{
    const char* name;
    double lift;
};

class FeetOnTheGround : public FigureOnStage, public ::testing::WithParamInterface<Ground>
{
};

TEST_P(FeetOnTheGround, TheFeetTouchTheSurfaceAndTheShadowLiesOnIt)
{
    const Ground ground = GetParam();
    stage.setDesktopWalkablePlatforms({windowTop(260)});
    stage.setDesktopCompanionLift(ground.lift);
    const QImage picture = drawnPicture();
    const double surfaceY = kWindow.height() - ground.lift;
    // The feet's outline is drawn in the figure's colour down to a point above its lowest edge.
    EXPECT_NEAR(lowestFigureRow(picture), surfaceY - 2, 3) << "the feet stand on the surface, not above it";

    const QRectF shadow = itemRect("companionGroundShadow");
    ASSERT_TRUE(view.findItem(QStringLiteral("companionGroundShadow"))->isVisible());
    EXPECT_NEAR(shadow.center().y(), surfaceY - 0.32 * 22, 1) << "the shadow lies under the feet";
    const QRectF frame = itemRect("desktopCompanionFrame");
    EXPECT_NEAR(shadow.center().x(), frame.center().x(), 1);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, FeetOnTheGround,
                         ::testing::Values(Ground{"floor", 0}, Ground{"windowTop", 260}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FigureOnStage, TheShadowGoesWhileTheFigureIsHeldAndFallsOnTheSurfaceBelowAJump)
{
    stage.setDesktopWalkablePlatforms({windowTop(260)});
    QQuickItem* shadow = view.findItem(QStringLiteral("companionGroundShadow"));
    stage.setDesktopIsDragging(true);
    stage.setDesktopCompanionLift(120);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shadow->isVisible()) << "a held companion casts no shadow";

    stage.setDesktopIsDragging(false);
    stage.setDesktopIsAirborne(true);
    stage.setDesktopCompanionLift(300); // in the air above the window's top edge
    QCoreApplication::processEvents();
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_NEAR(itemRect("companionGroundShadow").center().y(), kWindow.height() - 260 - 0.32 * 22, 1);
    stage.setDesktopCompanionLift(200); // below that edge: the floor
    QCoreApplication::processEvents();
    EXPECT_NEAR(itemRect("companionGroundShadow").center().y(), kWindow.height() - 0.32 * 22, 1);
}

TEST_F(FigureOnStage, TheShadowIsItsPictureCopiedOntoWholePixels)
{
    stage.setDesktopWalkablePlatforms({windowTop(48)});
    stage.setDesktopCompanionLift(48);
    stage.setDesktopCompanionProgress(0.4137); // a place whose shadow box starts between pixels
    const QImage drawn = drawnPicture();
    const QRectF shadow = itemRect("companionGroundShadow");
    ASSERT_NE(shadow.x(), std::round(shadow.x()));
    const QSize ellipse(qRound(shadow.width()), qRound(shadow.height()));
    const int blur = 2;
    const QImage picture = GroundShadowPicture::render(ellipse, blur);
    const int reach = GroundShadowPicture::blurReach(blur);
    const QPoint pictureAt(int(std::round(shadow.x() + (shadow.width() - ellipse.width()) / 2)) - reach,
                           int(std::round(shadow.y() + (shadow.height() - ellipse.height()) / 2)) - reach);
    // The left end of the shadow, clear of the figure's feet: every pixel is the picture's own
    // over the white stage, unsmoothed, and the floor beyond the blur stays white.
    for (int row : {reach + ellipse.height() / 2, reach + ellipse.height() - 2}) {
        for (int column = 0; column < reach + 14; ++column) {
            const int alpha = qAlpha(picture.pixel(column, row));
            const QColor seen = drawn.pixelColor(pictureAt + QPoint(column, row));
            EXPECT_NEAR(seen.red(), 255 - alpha, 1) << "column " << column << " row " << row;
        }
        EXPECT_EQ(drawn.pixelColor(pictureAt + QPoint(-1, row)), QColor(Qt::white));
    }
}

// Each pack the program ships, standing on the stage.
class ShippedFigureOnStage : public FigureOnStage, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        standOnStage(CompanionPackFolderReader::readPack(
            buildPath(QStringLiteral("resources/CompanionPacks/") + QString::fromLatin1(GetParam())),
            CompanionPackSource::bundled));
    }
};

// Anything drawn over the white stage: the figure's outline and fill, whatever their colour.
bool isDrawnOverTheStage(const QColor& c)
{
    return std::min({c.red(), c.green(), c.blue()}) < 235;
}

int highestDrawnRow(const QImage& picture, const QRect& within)
{
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (isDrawnOverTheStage(picture.pixelColor(x, y)))
                return y;
    return -1;
}

// The bubble over the head stands a small gap above the figure's highest drawn pixel (Zuva's and
// Tansy's ear tips, say), not on it, whatever the pack's art.
TEST_P(ShippedFigureOnStage, TheBubbleStandsClearAboveTheHighestPartOfTheFigure)
{
    const QRect frame = itemRect("desktopCompanionFrame").toAlignedRect();
    int figureTop = std::numeric_limits<int>::max();
    // The idle breathes: its highest point over a few seconds of it.
    for (int sample = 0; sample < 12; ++sample) {
        const QImage picture = drawnPicture();
        figureTop = std::min(figureTop, highestDrawnRow(picture, frame.intersected(picture.rect())));
        clock.advance(std::chrono::milliseconds(250));
    }
    ASSERT_GE(figureTop, frame.top());

    stage.setDesktopPresenceMessage(QStringLiteral("Hello there, I am right here"));
    ASSERT_TRUE(view.waitFor([&] { return view.findItem(QStringLiteral("presenceBubbleCore")) != nullptr; }));
    view.settle();
    // The bubble as laid out, without the scale it pops in with.
    QQuickItem* bubble = view.findItem(QStringLiteral("presenceBubbleCore"))->parentItem();
    const QRectF placed = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height()));
    const double gap = figureTop - placed.bottom();
    EXPECT_GE(gap, 6) << "the bubble's bottom " << placed.bottom() << " touches the figure's top "
                      << figureTop;
    EXPECT_LE(gap, 24) << "the bubble floats off the head";
}

INSTANTIATE_TEST_SUITE_P(Packs, ShippedFigureOnStage,
                         ::testing::Values("Mochi", "Tansy", "Zuva", "Doru", "Dizo"));

} // namespace
} // namespace figure_ground
} // namespace plumora::testing
