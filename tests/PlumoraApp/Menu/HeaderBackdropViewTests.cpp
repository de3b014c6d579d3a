#include "PlumoraApp/Menu/MenuBackdropPacing.h"
#include "PlumoraApp/Menu/MenuBackdropPicture.h"
#include "PlumoraApp/Menu/MenuBackdropVideoFrames.h"
#include "PlumoraApp/Menu/PlumoraMenuHeaderBackdrop.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kBackdropView(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuHeaderBackdropView.qml"));

void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a video");
}

TEST(HeaderBackdropLookup, PrefersTheBackgroundsFolderThenTheTopLevel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Backgrounds"));
    const ResourceBundle bundle(folder.path());
    EXPECT_EQ(PlumoraMenuHeaderBackdrop::videoUrl(bundle, "MenuHeaderBackdrop", "mp4"), std::nullopt);

    writeFile(folder.filePath("MenuHeaderBackdrop.mp4"));
    EXPECT_EQ(PlumoraMenuHeaderBackdrop::videoUrl(bundle, "MenuHeaderBackdrop", "mp4"),
              QUrl::fromLocalFile(folder.filePath("MenuHeaderBackdrop.mp4")));

    writeFile(folder.filePath("Backgrounds/MenuHeaderBackdrop.mp4"));
    EXPECT_EQ(PlumoraMenuHeaderBackdrop::videoUrl(bundle, "MenuHeaderBackdrop", "mp4"),
              QUrl::fromLocalFile(folder.filePath("Backgrounds/MenuHeaderBackdrop.mp4")));
    EXPECT_EQ(PlumoraMenuHeaderBackdrop::videoUrl(bundle, "MenuHeaderBackdrop", "mov"), std::nullopt);
}

bool playing(const QmlViewHelper& view)
{
    return view.property({}, "playing").toBool();
}

double position(const QmlViewHelper& view)
{
    return view.property({}, "position").toDouble();
}

bool showsAPicture(const QmlViewHelper& view)
{
    const QQuickItem* frames = view.findItem("headerBackdropVideo");
    return frames && frames->property("hasFrame").toBool();
}

TEST(HeaderBackdropView, PlaysWhileItsWindowShowsAndResumesWhereItPaused)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {}, {448, 64}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property({}, "videoSource")
                    .toUrl()
                    .toLocalFile()
                    .endsWith("Backgrounds/MenuHeaderBackdrop.mp4"));
    ASSERT_TRUE(view.waitFor([&] { return playing(view) && position(view) > 500; }));

    // Hidden, the pictures are let go; only where they stopped is kept.
    view.window()->hide();
    EXPECT_FALSE(playing(view));
    const double pausedAt = position(view);
    EXPECT_GT(pausedAt, 500);
    EXPECT_TRUE(view.waitFor([&] { return view.findItem("headerBackdropVideo") == nullptr; }));
    EXPECT_EQ(position(view), pausedAt);

    view.window()->show();
    ASSERT_TRUE(view.waitFor([&] { return playing(view); }));
    EXPECT_GE(position(view), pausedAt) << "started again from the first frame";
    EXPECT_LT(position(view), pausedAt + 1000);
}

// The panel builds its surface again after it stayed closed: the new view is told where the
// one before stopped, goes on from there and tells where it is.
TEST(HeaderBackdropView, AViewMadeAnewGoesOnWhereItIsToldTheOneBeforeStopped)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"stoppedAt", 5000}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return showsAPicture(view); }));
    EXPECT_GE(position(view), 5000);
    EXPECT_LT(position(view), 6000) << "the first picture is not where the view was told";
    EXPECT_TRUE(view.waitFor([&] { return view.property({}, "stoppedAt").toDouble() > 5000; }))
        << "the view does not tell where it is";
}

// Near the end of the 8-second clip: the pictures go round to its first ones and on.
TEST(HeaderBackdropView, GoesRoundFromTheEndOfTheClipToItsStart)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"stoppedAt", 7600}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return showsAPicture(view); }));
    EXPECT_GE(position(view), 7500);
    double furthest = 0;
    const bool wrapped = view.waitFor([&] {
        const double now = position(view);
        furthest = std::max(furthest, now);
        return now < 1000;
    });
    ASSERT_TRUE(wrapped) << "stopped at " << furthest << " ms";
    EXPECT_TRUE(view.property("headerBackdropVideo", "decodedOnce").toBool());
    const double afterTheStart = position(view);
    EXPECT_TRUE(view.waitFor([&] { return position(view) > afterTheStart; })) << "the loop stands still";
    EXPECT_TRUE(playing(view));
}

TEST(HeaderBackdropView, HoldsAWholePassDecodedOutsideAndLoopsIt)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 24}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "decodedOnce").toBool(); }));
    EXPECT_TRUE(playing(view));
    const double at = position(view);
    EXPECT_TRUE(view.waitFor([&] { return position(view) != at; })) << "the kept pictures stand still";
    const QColor colour = view.pixel({224, 32});
    EXPECT_GT(colour.blue(), colour.green() + 20) << colour.name().toStdString();
    EXPECT_EQ(view.pixel({1, 1}), view.window()->color());
}

TEST(HeaderBackdropView, FillsItsRoundedFrameWithTheVideo)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 24}}, {448, 64}));
    const QColor background = view.window()->color();
    ASSERT_TRUE(view.waitFor([&] { return showsAPicture(view); }));
    ASSERT_TRUE(view.waitFor([&] { return view.pixel({224, 32}) != background; }));
    // The clip is deep blue and violet everywhere, edge to edge; the corners stay clear.
    for (const QPoint point : {QPoint(224, 32), QPoint(30, 2), QPoint(444, 40), QPoint(224, 61)}) {
        const QColor colour = view.pixel(point);
        EXPECT_GT(colour.blue(), colour.green() + 20)
            << point.x() << "," << point.y() << " " << colour.name().toStdString();
    }
    EXPECT_EQ(view.pixel({1, 1}), background);
    EXPECT_EQ(view.pixel({446, 62}), background);
}

// Made again at the new size, from where the pictures were.
TEST(HeaderBackdropView, AResizedViewShowsPicturesMadeAtItsNewSize)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 8}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "decodedOnce").toBool(); }));
    QSignalSpy decodings(view.findItem("headerBackdropVideo"), SIGNAL(decodedOnceChanged()));
    QSignalSpy pictureChanges(view.findItem("headerBackdropVideo"), SIGNAL(hasFrameChanged()));
    const double before = position(view);
    view.rootItem()->setSize(QSizeF(200, 60));
    ASSERT_TRUE(view.waitFor([&] { return decodings.count() == 2; })) << "no new pass at the new size";
    EXPECT_GE(position(view), before) << "the new pass started from the first frame";
    EXPECT_EQ(pictureChanges.count(), 0) << "the card went empty until the new pass's first picture";
    ASSERT_TRUE(view.waitFor([&] { return view.pixel({300, 30}) == view.window()->color(); }));
    const QColor colour = view.pixel({100, 30});
    EXPECT_GT(colour.blue(), colour.green() + 20) << colour.name().toStdString();
    EXPECT_EQ(view.pixel({1, 59}), view.window()->color()) << "the corner is not rounded";
}

struct FillCase
{
    const char* name;
    QSizeF frame;
    QSizeF target;
    QRectF source;
};

class AspectFill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(AspectFill, ShowsTheMiddleOfTheFrameAtTheTargetsShape)
{
    EXPECT_EQ(MenuBackdropPicture::aspectFillSource(GetParam().frame, GetParam().target), GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AspectFill,
    ::testing::Values(FillCase{"widerTargetCropsTopAndBottom", {512, 128}, {448, 56}, {0, 32, 512, 64}},
                      FillCase{"tallerTargetCropsTheSides", {512, 128}, {100, 100}, {192, 0, 128, 128}},
                      FillCase{"sameShapeShowsEverything", {512, 128}, {256, 64}, {0, 0, 512, 128}},
                      FillCase{"emptyTargetShowsEverything", {512, 128}, {0, 0}, {0, 0, 512, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of a 24-frame clip, stamped as a decoder stamps them (whole microseconds, rounded down):
// every other one opens a new picture.
TEST(HeaderBackdropPacing, EveryOtherFrameOfTheClipOpensAPicture)
{
    std::vector<qint64> pictures;
    for (int frame = 0; frame < 8; ++frame)
        pictures.push_back(*MenuBackdropPacing::pictureSlot(frame * 1'000'000LL / 24));
    EXPECT_EQ(pictures, (std::vector<qint64>{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(MenuBackdropPacing::pictureSlot(-1), std::nullopt);
}

// A held view keeps the picture it shows and draws nothing; let go, it plays on.
TEST(HeaderBackdropView, HeldKeepsItsPictureAndDrawsNothingUntilLetGo)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 24}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "decodedOnce").toBool(); }));
    int drawn = 0;
    QObject::connect(view.window(), &QQuickWindow::frameSwapped, [&] { ++drawn; });

    view.rootObject()->setProperty("held", true);
    EXPECT_FALSE(playing(view));
    EXPECT_TRUE(showsAPicture(view)) << "the picture went with the hold";
    const QImage held = view.grab();
    const double heldAt = position(view);
    QTest::qWait(50);
    const int drawnWhenHeld = drawn;
    // Long enough for a free loop to step four times.
    QTest::qWait(4 * 1000 / MenuBackdropPacing::kShownFramesPerSecond);
    EXPECT_EQ(drawn, drawnWhenHeld);
    EXPECT_EQ(position(view), heldAt);
    EXPECT_EQ(view.grab(), held);

    view.rootObject()->setProperty("held", false);
    EXPECT_TRUE(playing(view));
    EXPECT_TRUE(view.waitFor([&] { return position(view) != heldAt; }));
    EXPECT_TRUE(view.waitFor([&] { return drawn > drawnWhenHeld; }));
}

TEST(HeaderBackdropView, WithoutTheVideoDrawsNothing)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"resourceName", "NoSuchBackdrop"}}, {448, 64}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property({}, "videoSource").toUrl().isEmpty());
    EXPECT_EQ(view.findItem("headerBackdropVideo"), nullptr);
    EXPECT_FALSE(playing(view));
    EXPECT_EQ(view.pixel({224, 32}), view.window()->color());
}

// The menu's warnings while it lives.
class MenuWarnings
{
public:
    MenuWarnings() { s_previous = qInstallMessageHandler(&MenuWarnings::collect); }
    ~MenuWarnings() { qInstallMessageHandler(s_previous); }
    static inline QStringList lines;

private:
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && context.category &&
            QByteArray(context.category) == "com.plumora.app.menu")
            lines.append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// A clip the decoder refuses leaves the backdrop as it is without a video, and says why.
TEST(HeaderBackdropPictures, AClipThatCannotBeDecodedDrawsNothingAndIsLogged)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("MenuHeaderBackdrop.mp4"));
    MenuWarnings warnings;
    MenuWarnings::lines.clear();
    QQuickWindow window;
    window.resize(64, 16);
    auto* frames = new MenuBackdropVideoFrames(window.contentItem());
    frames->setSize(QSizeF(64, 16));
    frames->setSource(QUrl::fromLocalFile(folder.filePath("MenuHeaderBackdrop.mp4")));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MenuWarnings::lines.isEmpty(); }, 5000));
    EXPECT_TRUE(MenuWarnings::lines.first().contains("cannot be opened"))
        << MenuWarnings::lines.first().toStdString();
    EXPECT_FALSE(frames->hasFrame());
    EXPECT_FALSE(frames->playing());
    EXPECT_FALSE(frames->decodedOnce());
}

} // namespace
} // namespace plumora::testing
