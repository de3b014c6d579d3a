#include "AccountFlowFixture.h"
#include "PlumoraApp/Account/PlumoraProfileAvatarImageProcessor.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Avatar = PlumoraProfileAvatarImageProcessor;

// A picture whose middle third is green and whose outer parts are red, so the crop shows.
QImage banded(int width, int height, bool horizontalBands)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    if (horizontalBands)
        painter.fillRect(0, height / 3, width, height / 3, Qt::green);
    else
        painter.fillRect(width / 3, 0, width / 3, height, Qt::green);
    return image;
}

class AvatarProcessing : public ::testing::Test
{
protected:
    QString write(const QImage& image, const char* name, const char* format = "png",
                  QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QImageWriter writer(path, format);
        writer.setTransformation(transformation);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }
    static QImage decode(const QByteArray& jpeg) { return QImage::fromData(jpeg, "JPEG"); }

    QTemporaryDir folder;
};

TEST_F(AvatarProcessing, ALandscapePictureBecomesItsCentredSquare)
{
    // A 2400 x 1600 picture reduces to 2048 x 1365; its centred square is mostly the green band.
    const QImage photo = decode(Avatar::processedJPEGData(write(banded(2400, 1600, false), "wide.png")));
    ASSERT_EQ(photo.size(), QSize(1024, 1024));
    EXPECT_GT(QColor(photo.pixel(512, 512)).green(), 200);
    // The band spans 800 of the 1600 pixels the square shows: it reaches a quarter in from each side.
    EXPECT_GT(QColor(photo.pixel(300, 512)).green(), 200);
    EXPECT_GT(QColor(photo.pixel(150, 512)).red(), 200);
}

TEST_F(AvatarProcessing, APortraitPictureIsCroppedTopAndBottom)
{
    const QImage photo = decode(Avatar::processedJPEGData(write(banded(600, 900, true), "tall.png")));
    ASSERT_EQ(photo.size(), QSize(1024, 1024));
    EXPECT_GT(QColor(photo.pixel(512, 512)).green(), 200);
    EXPECT_GT(QColor(photo.pixel(512, 60)).red(), 200);
}

TEST_F(AvatarProcessing, AnOrientationFlagIsAppliedBeforeTheCrop)
{
    QImageWriter probe(folder.filePath(QStringLiteral("probe.jpg")), "jpeg");
    if (!probe.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "this Qt's JPEG writer stores no orientation";
    // Stored wide with vertical bands, shown turned a quarter: upright it has horizontal bands.
    const QString path =
        write(banded(900, 600, false), "turned.jpg", "jpeg", QImageIOHandler::TransformationRotate90);
    const QImage photo = decode(Avatar::processedJPEGData(path));
    EXPECT_GT(QColor(photo.pixel(512, 60)).red(), 200);
    EXPECT_GT(QColor(photo.pixel(60, 512)).green(), 200);
}

TEST_F(AvatarProcessing, AFileThatIsNoImageIsRefused)
{
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    try {
        Avatar::processedJPEGData(path);
        FAIL() << "a text file was taken for a picture";
    } catch (const Avatar::ProcessingError& error) {
        EXPECT_EQ(error.kind(), Avatar::ProcessingError::Kind::invalidImage);
        EXPECT_STREQ(error.what(), "Fablewisp couldn't read that image.");
    }
}

class ProfileEditing : public AccountFlowTest
{
};

TEST_F(ProfileEditing, ANonImageUploadFailsWithBothTexts)
{
    signInDirectly();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    account->uploadProfileAvatar(QUrl::fromLocalFile(path));
    ASSERT_TRUE(waitUntil([&] { return !sheet().avatarUploadPending(); }));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Fablewisp couldn't read that image."));
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp couldn't update the profile photo"));
    EXPECT_NE(sink.find(QStringLiteral("avatar_upload_failed")), nullptr);
    EXPECT_TRUE(profile.uploadedAvatars.empty());
}

TEST_F(ProfileEditing, AGuestUploadingAPhotoMeetsTheRegistrationGate)
{
    account->uploadProfileAvatar(QUrl::fromLocalFile(QStringLiteral("/tmp/any.png")));
    EXPECT_EQ(sheetStatus(),
              QStringLiteral("Create an account or sign in to unlock chat, inventory, friends, "
                             "quests, and companion controls."));
    EXPECT_EQ(appStatus(), QStringLiteral("Create an account to unlock Fablewisp"));
    EXPECT_FALSE(sheet().avatarUploadPending());
}

struct DisplayNameCase
{
    const char* name;
    QString draft;
    QString expectedStatus;
};

class UnchangedDisplayNames : public ProfileEditing, public ::testing::WithParamInterface<DisplayNameCase>
{
};

TEST_P(UnchangedDisplayNames, AreAnsweredWithoutTheBackend)
{
    signInDirectly();
    sheet().setDisplayNameDraft(GetParam().draft);
    account->updateProfileDisplayName();
    EXPECT_EQ(sheetStatus(), GetParam().expectedStatus);
    EXPECT_TRUE(profile.displayNameUpdates.empty());
}

INSTANTIATE_TEST_SUITE_P(Drafts, UnchangedDisplayNames,
                         ::testing::Values(DisplayNameCase{"onlySpaces", "   ", "Add a display name first."},
                                           DisplayNameCase{"sameNamePadded", "  Ada \n",
                                                           "Profile already up to date."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileEditing, ANewDisplayNameIsSavedAndApplied)
{
    signInDirectly();
    profile.displayNameAnswer.value =
        signedInProfile(QStringLiteral("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), QStringLiteral("Ada L."));
    sheet().setDisplayNameDraft(QStringLiteral(" Ada L. "));
    account->updateProfileDisplayName();
    ASSERT_EQ(profile.displayNameUpdates, std::vector<QString>{QStringLiteral("Ada L.")});
    EXPECT_EQ(access->userProfile().displayName, QStringLiteral("Ada L."));
    EXPECT_EQ(sheetStatus(), QStringLiteral("Profile updated."));
    EXPECT_EQ(appStatus(), QStringLiteral("Profile updated"));
    EXPECT_FALSE(sheet().updatePending());
}

class RegistrationGate : public AccountFlowTest
{
};

TEST_F(RegistrationGate, AnUnlockedAccountSeesNothing)
{
    signInDirectly();
    account->presentRegistrationGate(QString(), true, false);
    EXPECT_EQ(sheetStatus(), QStringLiteral("<none>"));
    EXPECT_FALSE(onProfileCard());
}

TEST_F(RegistrationGate, AGuestWithAnEmptyFormIsOfferedAnAccount)
{
    account->presentRegistrationGate(QStringLiteral("Sign in to chat."), true, false);
    EXPECT_EQ(sheet().mode(), PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(sheetStatus(), QStringLiteral("Sign in to chat."));
    EXPECT_EQ(appStatus(), QStringLiteral("Create an account to unlock Fablewisp"));
    EXPECT_TRUE(onProfileCard());
}

TEST_F(RegistrationGate, AFormAlreadyStartedKeepsItsMode)
{
    sheet().setEmailDraft(QStringLiteral("ada@"));
    account->presentRegistrationGate(QString(), false, false);
    EXPECT_EQ(sheet().mode(), PlumoraProfileAuthMode::signIn);
}

TEST_F(RegistrationGate, ABlockedAccountIsToldItIsUnavailable)
{
    rebuild(true);
    PlumoraUserProfile blocked = signedInProfile();
    blocked.appAccessGateRecord = PlumoraAppAccessGateRecord{
        .allowedToUseApp = false, .jurisdiction = "GB", .evaluatedAt = clock.now()};
    signInDirectly(blocked);
    account->presentRegistrationGate(QString(), false, false);
    EXPECT_EQ(sheet().mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(appStatus(), QStringLiteral("Fablewisp is unavailable for this account"));
}

} // namespace
} // namespace plumora::testing
