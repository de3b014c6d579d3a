#include "PlumoraApp/Menu/PlumoraMenuHeaderBackdrop.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QMediaPlayer>
#include <QQuickWindow>
#include <QTemporaryDir>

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

    view.window()->hide();
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PausedState; }));
    const double pausedAt = position(view);

    view.window()->show();
    ASSERT_TRUE(view.waitFor([&] { return playbackState(view) == QMediaPlayer::PlayingState; }));
    EXPECT_GE(position(view), pausedAt);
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
