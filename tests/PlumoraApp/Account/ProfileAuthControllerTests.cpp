#include "PlumoraApp/Account/ProfileAuthController.h"

#include "TestSupport/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace plumora {
namespace {

TEST(ProfileAuthController, StartsOnTheSignInFormWithNothingTypedOrRunning)
{
    ProfileAuthController auth;
    EXPECT_EQ(auth.mode(), PlumoraProfileAuthMode::signIn);
    EXPECT_EQ(auth.property("mode"), QVariant("signIn"));
    EXPECT_FALSE(auth.pending());
    EXPECT_FALSE(auth.walletPending());
    EXPECT_FALSE(auth.avatarUploadPending());
    EXPECT_FALSE(auth.updatePending());
    EXPECT_EQ(auth.pendingOAuthProviderID(), std::nullopt);
    EXPECT_EQ(auth.statusMessage(), std::nullopt);
    EXPECT_EQ(auth.property("statusMessage"), QVariant(QString()));
    EXPECT_TRUE(auth.displayNameDraft().isEmpty());
    EXPECT_TRUE(auth.emailDraft().isEmpty());
    EXPECT_TRUE(auth.passwordDraft().isEmpty());
    EXPECT_FALSE(auth.watchdogTask());
    EXPECT_EQ(auth.activeRequestID(), std::nullopt);
    EXPECT_EQ(auth.loadGeneration(), 0u);
}

// Each observed value: the signal it must raise, and a write of a new value.
struct ObservedValue
{
    const char* name;
    const char* signal;
    std::function<void(ProfileAuthController&)> change;
};

class ProfileAuthControllerValues : public ::testing::TestWithParam<ObservedValue>
{
};

TEST_P(ProfileAuthControllerValues, NotifyOnARealChangeOnly)
{
    ProfileAuthController auth;
    QSignalSpy spy(&auth, GetParam().signal);
    GetParam().change(auth);
    EXPECT_EQ(spy.count(), 1);
    GetParam().change(auth);
    EXPECT_EQ(spy.count(), 1) << "writing the same value again must not redraw";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileAuthControllerValues,
    ::testing::Values(ObservedValue{"mode", SIGNAL(modeChanged()),
                                    [](auto& a) { a.setMode(PlumoraProfileAuthMode::createAccount); }},
                      ObservedValue{"pending", SIGNAL(pendingChanged()), [](auto& a) { a.setPending(true); }},
                      ObservedValue{"pendingOAuthProviderID", SIGNAL(pendingOAuthProviderIDChanged()),
                                    [](auto& a) { a.setPendingOAuthProviderID(QStringLiteral("google")); }},
                      ObservedValue{"avatarUploadPending", SIGNAL(avatarUploadPendingChanged()),
                                    [](auto& a) { a.setAvatarUploadPending(true); }},
                      ObservedValue{"walletPending", SIGNAL(walletPendingChanged()),
                                    [](auto& a) { a.setWalletPending(true); }},
                      ObservedValue{"updatePending", SIGNAL(updatePendingChanged()),
                                    [](auto& a) { a.setUpdatePending(true); }},
                      ObservedValue{"statusMessage", SIGNAL(statusMessageChanged()),
                                    [](auto& a) { a.setStatusMessage(QStringLiteral("Signed out.")); }},
                      ObservedValue{"displayNameDraft", SIGNAL(displayNameDraftChanged()),
                                    [](auto& a) { a.setDisplayNameDraft(QStringLiteral("Ada")); }},
                      ObservedValue{"emailDraft", SIGNAL(emailDraftChanged()),
                                    [](auto& a) { a.setEmailDraft(QStringLiteral("ada@example.com")); }},
                      ObservedValue{"passwordDraft", SIGNAL(passwordDraftChanged()),
                                    [](auto& a) { a.setPasswordDraft(QStringLiteral("hunter22")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileAuthController, AnEmptyStatusLineIsStillAStatusUntilCleared)
{
    // None and "" differ for the flows; only the views read both as nothing to show.
    ProfileAuthController auth;
    QSignalSpy spy(&auth, &ProfileAuthController::statusMessageChanged);
    auth.setStatusMessage(QString());
    EXPECT_EQ(auth.statusMessage(), QString());
    auth.setStatusMessage(std::nullopt);
    EXPECT_EQ(auth.statusMessage(), std::nullopt);
    EXPECT_EQ(spy.count(), 2);
}

TEST(ProfileAuthController, TheViewsWriteTheDraftsBack)
{
    ProfileAuthController auth;
    EXPECT_TRUE(auth.setProperty("emailDraft", QStringLiteral("zoe@example.com")));
    EXPECT_TRUE(auth.setProperty("passwordDraft", QStringLiteral("secret")));
    EXPECT_EQ(auth.emailDraft(), "zoe@example.com");
    EXPECT_EQ(auth.passwordDraft(), "secret");
    // What the flows decide is not the views' to write.
    EXPECT_FALSE(auth.setProperty("pending", true));
    EXPECT_FALSE(auth.setProperty("mode", QStringLiteral("createAccount")));
}

TEST(ProfileAuthController, TheLoadGenerationOnlyGrows)
{
    ProfileAuthController auth;
    const auto started = auth.loadGeneration();
    EXPECT_EQ(auth.incrementLoadGeneration(), started + 1);
    EXPECT_EQ(auth.incrementLoadGeneration(), started + 2);
    EXPECT_NE(auth.loadGeneration(), started) << "a step started under the first value must see the change";
}

TEST(PlumoraProfileAuthMode, IsBuiltFromItsTwoRawValuesOnly)
{
    EXPECT_EQ(fromRawValue<PlumoraProfileAuthMode>("createAccount"), PlumoraProfileAuthMode::createAccount);
    EXPECT_EQ(fromRawValue<PlumoraProfileAuthMode>("signIn"), PlumoraProfileAuthMode::signIn);
    for (const char* other : {"CreateAccount", "signin", "", "create_account"})
        EXPECT_EQ(fromRawValue<PlumoraProfileAuthMode>(other), std::nullopt) << other;
    EXPECT_EQ(allCases<PlumoraProfileAuthMode>.front(), PlumoraProfileAuthMode::signIn);
}

} // namespace
} // namespace plumora
