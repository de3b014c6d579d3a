#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::QmlViewHelper;

const QUrl kAvatarView(QStringLiteral("qrc:/qt/qml/Plumora/Account/PlumoraProfileAvatarView.qml"));

bool near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class ProfileAvatarView : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    VirtualClock clock;
    PlumoraViewClock viewClock{clock};
    QmlViewHelper view;

    QVariant face(const QUrl& picture = {}) const
    {
        return QVariant::fromValue(
            PlumoraProfileAvatarFace{QStringLiteral("A"), QColor(Qt::blue), QColor(Qt::blue), picture});
    }

    ::testing::AssertionResult load(const QUrl& picture = {})
    {
        return view.load(kAvatarView,
                         {{"face", face(picture)},
                          {"size", 80},
                          {"showsSheen", true},
                          {"clock", QVariant::fromValue(&viewClock)}},
                         {80, 80});
    }

    QQuickItem* disc() const { return view.findItem("avatarDisc"); }

    QUrl writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    QUrl writePicture(const QString& name, QColor colour) const
    {
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    bool loaded() const
    {
        return view.waitFor([this] { return !disc()->property("pictureLoading").toBool(); });
    }
};

TEST_F(ProfileAvatarView, WithoutAPictureDrawsTheGradientDiscInsideTheRing)
{
    ASSERT_TRUE(load());
    EXPECT_FALSE(disc()->property("pictureShown").toBool());
    EXPECT_TRUE(near(view.pixel({14, 40}), Qt::blue)) << view.pixel({14, 40}).name().toStdString();
    // The ring: white at 80 % over blue, along the inside edge (4 points wide at 80 points).
    EXPECT_TRUE(near(view.pixel({1, 40}), QColor(204, 204, 255), 40))
        << view.pixel({1, 40}).name().toStdString();
    EXPECT_FALSE(near(view.pixel({2, 2}), Qt::blue)) << "the corners lie outside the disc";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(ProfileAvatarView, APictureFillsTheDiscKeepingItsAspect)
{
    ASSERT_TRUE(load(writePicture("red.png", Qt::red)));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(disc()->property("pictureShown").toBool());
    ASSERT_TRUE(view.waitFor([this] {
        return near(view.pixel({40, 40}), Qt::red);
    })) << view.pixel({40, 40}).name().toStdString();
    // A 2:1 picture scaled to fill covers the disc top to bottom.
    EXPECT_TRUE(near(view.pixel({40, 8}), Qt::red)) << view.pixel({40, 8}).name().toStdString();
}

TEST_F(ProfileAvatarView, APictureThatFailsLeavesTheMonogram)
{
    for (const QUrl& broken :
         {writeFile("broken.png", "not a picture"), QUrl::fromLocalFile(folder.filePath("missing.png")),
          QUrl(QStringLiteral("http://insecure.example.com/a.png"))}) {
        ASSERT_TRUE(load(broken));
        ASSERT_TRUE(loaded());
        EXPECT_FALSE(disc()->property("pictureShown").toBool()) << broken.toString().toStdString();
        EXPECT_TRUE(near(view.pixel({14, 40}), Qt::blue)) << broken.toString().toStdString();
    }
}

TEST_F(ProfileAvatarView, AChangedAddressDropsTheOldPictureUntilTheNewOneArrives)
{
    ASSERT_TRUE(load(writePicture("red.png", Qt::red)));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(disc()->property("pictureShown").toBool());
    view.rootItem()->setProperty("face", face(writeFile("broken.png", "junk")));
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(disc()->property("pictureShown").toBool());
}

TEST_F(ProfileAvatarView, LeavingPutsTheSheenBackOffTheLeftEdgeAtOnce)
{
    ASSERT_TRUE(load());
    QQuickItem* avatar = view.rootItem();
    avatar->setProperty("isHovered", true);
    EXPECT_DOUBLE_EQ(disc()->property("sheenOpacity").toDouble(), 0.34);
    ASSERT_TRUE(view.waitFor([this] { return disc()->property("sheenOffset").toDouble() > -1.0; }))
        << "entering starts a sweep";
    avatar->setProperty("isHovered", false);
    EXPECT_DOUBLE_EQ(disc()->property("sheenOffset").toDouble(), -1.1);
    EXPECT_DOUBLE_EQ(disc()->property("sheenOpacity").toDouble(), 0);
    avatar->setProperty("isHovered", true);
    EXPECT_DOUBLE_EQ(disc()->property("sheenOffset").toDouble(), -1.1) << "each entry starts a fresh sweep";
}

} // namespace
} // namespace plumora
