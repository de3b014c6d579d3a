#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/Permissions/DesktopPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Permissions/ScreenRecordingGrant.h"

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// Answers the question as the test says and counts how often it was asked.
class ScriptedConsent final : public ScreenRecordingConsent
{
public:
    QCoro::Task<bool> askScreenRecordingConsent() override
    {
        ++asked;
        co_return answer;
    }
    bool answer = false;
    int asked = 0;
};

class ScreenRecordingGrantTest : public ::testing::Test
{
protected:
    // The permissions as the desktop bundle builds them over the grant.
    std::unique_ptr<PrivacyPermissions> permissions()
    {
        DesktopPrivacyPermissionBackend::Options options;
        options.screenRecordingGranted = [this] { return grant.granted(); };
        options.askScreenRecordingConsent = [this] { return grant.requestConsent(); };
        return std::make_unique<PrivacyPermissions>(std::make_unique<DesktopPrivacyPermissionBackend>(
            QDBusConnection(QStringLiteral("no bus")), std::move(options)));
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    ScriptedConsent consent;
    ScreenRecordingGrant grant{{.defaults = *defaults, .consent = consent}};
};

TEST_F(ScreenRecordingGrantTest, AYesIsStoredInOneKeyAndNeverAskedAgain)
{
    consent.answer = true;
    const auto perms = permissions();
    EXPECT_EQ(perms->status(PlumoraPrivacyPermission::screenRecording),
              SystemPermissionStatus::notDetermined);
    EXPECT_TRUE(
        QCoro::waitFor(perms->requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission::screenRecording)));
    EXPECT_EQ(defaults->boolean(QString::fromLatin1(ScreenRecordingGrant::grantedKey)), std::optional(true));
    EXPECT_TRUE(perms->isGranted(PlumoraPrivacyPermission::screenRecording));
    EXPECT_TRUE(QCoro::waitFor(grant.requestConsent()));
    EXPECT_EQ(consent.asked, 1);
}

TEST_F(ScreenRecordingGrantTest, AStoredGrantShowsNoDialog)
{
    defaults->setBoolean(QString::fromLatin1(ScreenRecordingGrant::grantedKey), true);
    EXPECT_TRUE(permissions()->isGranted(PlumoraPrivacyPermission::screenRecording));
    EXPECT_TRUE(QCoro::waitFor(grant.requestConsent()));
    EXPECT_EQ(consent.asked, 0);
}

TEST_F(ScreenRecordingGrantTest, ARefusalIsNotStoredSoTheNextCaptureAsksAgain)
{
    const auto perms = permissions();
    EXPECT_FALSE(
        QCoro::waitFor(perms->requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission::screenRecording)));
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(ScreenRecordingGrant::grantedKey)));
    EXPECT_EQ(perms->status(PlumoraPrivacyPermission::screenRecording),
              SystemPermissionStatus::notDetermined);
    consent.answer = true;
    EXPECT_TRUE(
        QCoro::waitFor(perms->requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission::screenRecording)));
    EXPECT_EQ(consent.asked, 2);
}

} // namespace
} // namespace plumora
