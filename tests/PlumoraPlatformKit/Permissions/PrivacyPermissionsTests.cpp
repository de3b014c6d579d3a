#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

#include "TestSupport/QtPrinters.h"

#include <qcoro/qcorotask.h>

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using Permission = PlumoraPrivacyPermission;
using PermissionStatus = SystemPermissionStatus;

class PrivacyPermissionsTest : public ::testing::Test
{
protected:
    PrivacyPermissionsTest()
    {
        auto owned = std::make_unique<SimPrivacyPermissionBackend>();
        backend = owned.get();
        permissions = std::make_unique<PrivacyPermissions>(std::move(owned));
    }
    bool fix(Permission permission)
    {
        return QCoro::waitFor(permissions->requestOrOpenSettingsIfNeeded(permission));
    }

    SimPrivacyPermissionBackend* backend = nullptr;
    std::unique_ptr<PrivacyPermissions> permissions;
};

TEST(PrivacyPermission, ListsTheFourInOrderWithTheirTitles)
{
    EXPECT_EQ(rawValue(allCases<Permission>[0]), "accessibility");
    EXPECT_EQ(rawValue(allCases<Permission>[3]), "screenRecording");
    EXPECT_EQ(allCases<Permission>.size(), 4u);
    EXPECT_EQ(PlumoraPrivacyPermissions::title(Permission::speechRecognition), "Speech Recognition");
    EXPECT_FALSE(fromRawValue<Permission>("camera"));
}

TEST(PrivacyPermission, SettingsAreDesktopProgramsNeverForeignAddresses)
{
    for (const Permission permission : allCases<Permission>) {
        for (const SettingsPanel& panel : PlumoraPrivacyPermissions::settingsCandidates(permission)) {
            EXPECT_FALSE(panel.program.contains(u':')) << panel.program.toStdString();
            for (const QString& argument : panel.arguments)
                EXPECT_FALSE(argument.startsWith(QStringLiteral("x-apple"))) << argument.toStdString();
        }
    }
}

TEST_F(PrivacyPermissionsTest, RequestingPromptsOnlyWhileUndeterminedAndAllowed)
{
    backend->setPromptAnswer(Permission::screenRecording, true);
    EXPECT_FALSE(QCoro::waitFor(permissions->requestAccess(Permission::screenRecording, false)));
    EXPECT_EQ(backend->prompts(), 0);
    QSignalSpy changed(permissions.get(), &PrivacyPermissions::statusesChanged);
    EXPECT_TRUE(QCoro::waitFor(permissions->requestAccess(Permission::screenRecording, true)));
    EXPECT_EQ(backend->prompts(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QCoro::waitFor(permissions->requestAccess(Permission::screenRecording, true)));
    EXPECT_EQ(backend->prompts(), 1);
    backend->setStatus(Permission::microphone, PermissionStatus::denied);
    EXPECT_FALSE(QCoro::waitFor(permissions->requestAccess(Permission::microphone, true)));
}

TEST_F(PrivacyPermissionsTest, OpeningSettingsTriesTheDesktopsPanelsInOrder)
{
    EXPECT_FALSE(permissions->openSettings(Permission::microphone));
    backend->setInstalledPrograms({QStringLiteral("pavucontrol"), QStringLiteral("systemsettings")});
    EXPECT_TRUE(permissions->openSettings(Permission::microphone));
    ASSERT_EQ(backend->launched().size(), 1u);
    EXPECT_EQ(backend->launched().front(),
              (SettingsPanel{QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}}));
    EXPECT_FALSE(permissions->openSettings(Permission::speechRecognition));
}

TEST_F(PrivacyPermissionsTest, TheUsersFixSwitchesAccessibilityOn)
{
    backend->setStatus(Permission::accessibility, PermissionStatus::denied);
    backend->setCanSwitchOn(Permission::accessibility, true);
    backend->setInstalledPrograms({QStringLiteral("gnome-control-center")});
    EXPECT_TRUE(fix(Permission::accessibility));
    EXPECT_TRUE(permissions->isGranted(Permission::accessibility));
    EXPECT_TRUE(backend->launched().empty());
}

TEST_F(PrivacyPermissionsTest, WhatCannotBeGrantedHereSendsTheUserToTheSettings)
{
    backend->setInstalledPrograms({QStringLiteral("gnome-control-center")});
    backend->setStatus(Permission::microphone, PermissionStatus::denied);
    EXPECT_FALSE(fix(Permission::microphone));
    ASSERT_EQ(backend->launched().size(), 1u);
    EXPECT_EQ(backend->launched().front().arguments, QStringList{QStringLiteral("sound")});

    backend->setPromptAnswer(Permission::screenRecording, false);
    EXPECT_FALSE(fix(Permission::screenRecording));
    EXPECT_EQ(backend->prompts(), 1);
    EXPECT_EQ(permissions->status(Permission::screenRecording), PermissionStatus::denied);
}

} // namespace
} // namespace plumora
