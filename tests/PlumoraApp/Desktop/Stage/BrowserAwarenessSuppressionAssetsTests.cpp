#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionAssets.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The substitute figure's picture is looked for in the bundle's "BrowserAwareness" folder, then at
// its top level; a file that is no image counts as none.
class MonkeyPicture : public ::testing::Test
{
protected:
    QString writePicture(const QString& relative) const
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::darkYellow);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QUrl found() const
    {
        return BrowserAwarenessSuppressionAssets::monkeyImageUrl(ResourceBundle(folder.path()));
    }

    QTemporaryDir folder;
};

TEST_F(MonkeyPicture, PrefersTheBrowserAwarenessFolder)
{
    writePicture(QStringLiteral("monkey.png"));
    const QString inFolder = writePicture(QStringLiteral("BrowserAwareness/monkey.png"));
    EXPECT_EQ(found(), QUrl::fromLocalFile(inFolder));
}

TEST_F(MonkeyPicture, FallsBackToTheTopLevel)
{
    const QString topLevel = writePicture(QStringLiteral("monkey.png"));
    EXPECT_EQ(found(), QUrl::fromLocalFile(topLevel));
}

TEST_F(MonkeyPicture, NeitherPlaceOrAnUnreadableFileGivesNone)
{
    EXPECT_TRUE(found().isEmpty());
    QDir().mkpath(folder.filePath(QStringLiteral("BrowserAwareness")));
    QFile broken(folder.filePath(QStringLiteral("BrowserAwareness/monkey.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(found().isEmpty());
}

} // namespace
} // namespace plumora::testing
