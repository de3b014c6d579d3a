#include "PlumoraApp/Menu/MenuBackdropVideoFrames.h"
#include "PlumoraApp/Menu/PlumoraMenuHeaderBackdrop.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <utility>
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

int playbackState(const QmlViewHelper& view)
{
    return view.property({}, "playbackState").toInt();
}

double position(const QmlViewHelper& view)
{
    return view.property({}, "position").toDouble();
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
    ASSERT_TRUE(view.waitFor(
        [&] { return playbackState(view) == QMediaPlayer::PlayingState && position(view) > 0; }));
    // Well into the clip, so that starting again from its first frame cannot pass for resuming.
    auto* first = view.rootObject()->findChild<QMediaPlayer*>(QStringLiteral("headerBackdropPlayer"));
    ASSERT_NE(first, nullptr);
    first->setPosition(5000);
    ASSERT_TRUE(view.waitFor([&] { return position(view) >= 5000; }));

    // Hidden, the player and its decoder are let go; only where it stopped is kept.
    view.window()->hide();
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PausedState; }));
    const double pausedAt = position(view);
    EXPECT_GT(pausedAt, 0);
    const auto player = [&] {
        return view.rootObject()->findChild<QMediaPlayer*>(QStringLiteral("headerBackdropPlayer"));
    };
    EXPECT_TRUE(view.waitFor([&] { return player() == nullptr; }));
    EXPECT_EQ(position(view), pausedAt);

    view.window()->show();
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PlayingState; }));
    ASSERT_NE(player(), nullptr);
    ASSERT_TRUE(view.waitFor([&] { return position(view) >= pausedAt; }, std::chrono::milliseconds(4000)))
        << "started again from the first frame";
}

// The panel builds its surface again after it stayed closed: the new view is told where the
// one before stopped, goes on from there and tells where it is.
TEST(HeaderBackdropView, AViewMadeAnewGoesOnWhereItIsToldTheOneBeforeStopped)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"stoppedAt", 5000}}, {448, 64}));
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PlayingState; }));
    // From the first frame the clip would reach 5 s only after 5 s of playing.
    EXPECT_TRUE(view.waitFor([&] { return position(view) >= 5000; }, std::chrono::milliseconds(4000)))
        << "started from the first frame";
    EXPECT_TRUE(view.waitFor([&] { return view.property({}, "stoppedAt").toDouble() > 5000; }))
        << "the view does not tell where it is";
}

TEST(HeaderBackdropView, StartsAgainFromTheFirstFrameAtTheEnd)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {}, {448, 64}));
    auto* player = view.rootObject()->findChild<QMediaPlayer*>(QStringLiteral("headerBackdropPlayer"));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(view.waitFor([&] {
        return playbackState(view) == QMediaPlayer::PlayingState && player->duration() > 0 &&
               position(view) > 0;
    }));
    // Half a second before the end rather than a whole pass of the clip (8 s): the position must
    // fall back to the start and playback go on.
    const double nearTheEnd = double(player->duration() - 500);
    player->setPosition(qint64(nearTheEnd));
    const QPointer<QMediaPlayer> ended(player);
    ASSERT_TRUE(view.waitFor([&] { return position(view) >= nearTheEnd; }));
    double furthest = 0;
    const bool wrapped = view.waitFor([&] {
        const double now = position(view);
        furthest = std::max(furthest, now);
        return now < nearTheEnd - 2000;
    });
    ASSERT_TRUE(wrapped) << "stopped at " << furthest << " ms";
    EXPECT_EQ(playbackState(view), QMediaPlayer::PlayingState);
    // A new player starts the clip again: seeking the one that reached the end can hold the
    // program's thread for seconds.
    EXPECT_TRUE(view.waitFor([&] { return ended.isNull(); }));
}

TEST(HeaderBackdropView, LetsThePlayerGoOnceAWholePassIsKept)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 24}}, {448, 64}));
    const auto player = [&] {
        return view.rootObject()->findChild<QMediaPlayer*>(QStringLiteral("headerBackdropPlayer"));
    };
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PlayingState; }));
    ASSERT_NE(player(), nullptr);
    // One whole pass of the 8-second clip: a slot the player dropped under load is filled only on
    // a later pass, so a loaded machine can take three.
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "decodedOnce").toBool(); },
                             std::chrono::milliseconds(30'000)));
    EXPECT_TRUE(view.waitFor([&] { return player() == nullptr; }));
    EXPECT_EQ(playbackState(view), QMediaPlayer::PlayingState);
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
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "hasFrame").toBool(); }));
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
    EXPECT_EQ(MenuBackdropVideoFramesGeometry::aspectFillSource(GetParam().frame, GetParam().target),
              GetParam().source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AspectFill,
    ::testing::Values(FillCase{"widerTargetCropsTopAndBottom", {512, 128}, {448, 56}, {0, 32, 512, 64}},
                      FillCase{"tallerTargetCropsTheSides", {512, 128}, {100, 100}, {192, 0, 128, 128}},
                      FillCase{"sameShapeShowsEverything", {512, 128}, {256, 64}, {0, 0, 512, 128}},
                      FillCase{"emptyTargetShowsEverything", {512, 128}, {0, 0}, {0, 0, 512, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of a 24-frame clip, stamped as a decoder stamps them (whole microseconds, rounded down):
// every other one opens a new picture, and a clip starting again opens one at once.
TEST(HeaderBackdropPacing, EveryOtherFrameOfTheClipOpensAPicture)
{
    std::vector<qint64> pictures;
    for (int frame = 0; frame < 8; ++frame)
        pictures.push_back(*MenuBackdropVideoFramesPacing::pictureSlot(frame * 1'000'000LL / 24));
    EXPECT_EQ(pictures, (std::vector<qint64>{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(MenuBackdropVideoFramesPacing::pictureSlot(-1), std::nullopt);
}

QVideoFrame solidVideoFrame(QColor colour, qint64 startMicroseconds)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(16, 8), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < 8; ++y) {
        uchar* row = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < 16; ++x) {
            row[x * 4] = uchar(colour.blue());
            row[x * 4 + 1] = uchar(colour.green());
            row[x * 4 + 2] = uchar(colour.red());
            row[x * 4 + 3] = 255;
        }
    }
    frame.unmap();
    frame.setStartTime(startMicroseconds);
    return frame;
}

// A frame of the picture already shown is passed over; the next picture's frame shows. When the
// clip starts again the pictures kept from the first pass show, and loop with no frame sent.
TEST(HeaderBackdropPacing, AFrameOfTheShownPictureIsNotDrawnAndAWholePassLoops)
{
    QQuickWindow window;
    window.resize(32, 16);
    auto* frames = new MenuBackdropVideoFrames(window.contentItem());
    frames->setSize(QSizeF(32, 16));
    window.show();
    const auto shown = [&] { return QColor(window.grabWindow().pixel(16, 8)); };
    const auto showsAfter = [&](QColor colour, qint64 start) {
        const QVideoFrame frame = solidVideoFrame(colour, start);
        EXPECT_TRUE(frame.isValid());
        frames->videoSink()->setVideoFrame(frame);
        // The frame is taken on the next turn of the event loop; a few more let the window draw.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        return shown();
    };
    EXPECT_EQ(showsAfter(Qt::red, 0), QColor(Qt::red));
    EXPECT_EQ(showsAfter(Qt::green, 41'666), QColor(Qt::red));
    EXPECT_EQ(showsAfter(Qt::blue, 83'333), QColor(Qt::blue));
    EXPECT_FALSE(frames->decodedOnce());
    EXPECT_EQ(showsAfter(Qt::green, 0), QColor(Qt::red)) << "the clip started again";
    EXPECT_TRUE(frames->decodedOnce());
    EXPECT_EQ(showsAfter(Qt::green, 83'333), QColor(Qt::red)) << "a whole pass takes no frame";

    const auto looksFor = [&](QColor colour) {
        for (int turn = 0; turn < 200 && shown() != colour; ++turn)
            QTest::qWait(10);
        return shown() == colour;
    };
    EXPECT_TRUE(looksFor(Qt::blue));
    EXPECT_TRUE(looksFor(Qt::red)) << "the loop went round";
}

// A held view keeps the picture it shows and lets its player and decoder go; let go, it plays on.
TEST(HeaderBackdropView, HeldKeepsItsPictureWithoutAPlayerAndPlaysOnWhenLetGo)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"cornerRadius", 24}}, {448, 64}));
    const auto player = [&] {
        return view.rootObject()->findChild<QMediaPlayer*>(QStringLiteral("headerBackdropPlayer"));
    };
    ASSERT_TRUE(view.waitFor([&] { return view.property("headerBackdropVideo", "hasFrame").toBool(); }));

    view.rootObject()->setProperty("held", true);
    EXPECT_TRUE(view.waitFor([&] { return player() == nullptr; }));
    EXPECT_EQ(playbackState(view), QMediaPlayer::PausedState);
    EXPECT_TRUE(view.property("headerBackdropVideo", "hasFrame").toBool())
        << "the picture went with the player";
    const QImage held = view.window()->grabWindow();
    QTest::qWait(300);
    EXPECT_EQ(view.window()->grabWindow(), held);

    view.rootObject()->setProperty("held", false);
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PlayingState; }));
    EXPECT_NE(player(), nullptr);
}

// Held, the loop neither steps nor draws; let go, it goes on.
TEST(HeaderBackdropPacing, AHeldLoopDrawsNothingUntilLetGo)
{
    QQuickWindow window;
    window.resize(32, 16);
    auto* frames = new MenuBackdropVideoFrames(window.contentItem());
    frames->setSize(QSizeF(32, 16));
    int drawn = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++drawn; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const auto& [colour, start] :
         {std::pair{QColor(Qt::red), 0LL}, std::pair{QColor(Qt::blue), 83'333LL},
          std::pair{QColor(Qt::red), 0LL}}) {
        frames->videoSink()->setVideoFrame(solidVideoFrame(colour, start));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(frames->decodedOnce());

    frames->setHeld(true);
    QTest::qWait(50);
    const int drawnWhenHeld = drawn;
    const double heldAt = frames->position();
    frames->videoSink()->setVideoFrame(solidVideoFrame(Qt::green, 41'666));
    // Long enough for a free loop to step four times.
    QTest::qWait(4 * 1000 / MenuBackdropVideoFramesPacing::kShownFramesPerSecond);
    EXPECT_EQ(drawn, drawnWhenHeld);
    EXPECT_EQ(frames->position(), heldAt);

    frames->setHeld(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames->position() != heldAt; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawn > drawnWhenHeld; }));
}

TEST(HeaderBackdropView, WithoutTheVideoMakesNoPlayerAndDrawsNothing)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kBackdropView, {{"resourceName", "NoSuchBackdrop"}}, {448, 64}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property({}, "videoSource").toUrl().isEmpty());
    EXPECT_EQ(view.findItem("headerBackdropVideo"), nullptr);
    EXPECT_EQ(playbackState(view), QMediaPlayer::StoppedState);
    EXPECT_EQ(view.pixel({224, 32}), view.window()->color());
}

} // namespace
} // namespace plumora::testing
