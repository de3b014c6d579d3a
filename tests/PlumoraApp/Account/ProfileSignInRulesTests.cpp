#include "PlumoraApp/Account/ProfileSignInRules.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumora {
namespace {

namespace Rules = ProfileSignInRules;
using Mode = PlumoraProfileAuthMode;

Rules::RequestState idle()
{
    return {};
}

Rules::RequestState emailRequest()
{
    return {true, false, std::nullopt};
}

Rules::RequestState waitingOn(const char* provider)
{
    return {true, false, QString::fromLatin1(provider)};
}

Rules::RequestState walletOnly()
{
    return {false, true, std::nullopt};
}

// The mode buttons for each request state: which is active, enabled, showing progress.
struct ActionCase
{
    const char* name;
    Mode shown;
    Rules::RequestState state;
    bool signInEnabled;
    bool signInProgress;
    bool createProgress;
};

class ModeButtons : public ::testing::TestWithParam<ActionCase>
{
};

TEST_P(ModeButtons, FollowTheShownFormAndTheRunningRequest)
{
    const auto& row = GetParam();
    const auto signIn = Rules::actionButton(Mode::signIn, row.shown, row.state);
    const auto create = Rules::actionButton(Mode::createAccount, row.shown, row.state);
    EXPECT_EQ(signIn.isActive, row.shown == Mode::signIn);
    EXPECT_EQ(create.isActive, row.shown == Mode::createAccount);
    EXPECT_EQ(signIn.enabled, row.signInEnabled);
    EXPECT_EQ(create.enabled, row.signInEnabled) << "both buttons share one enabled state";
    EXPECT_EQ(signIn.showsProgress, row.signInProgress);
    EXPECT_EQ(create.showsProgress, row.createProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeButtons,
    ::testing::Values(
        ActionCase{"idleSignIn", Mode::signIn, idle(), true, false, false},
        ActionCase{"idleCreateAccount", Mode::createAccount, idle(), true, false, false},
        ActionCase{"requestRunsOnlyActiveSpins", Mode::signIn, emailRequest(), false, true, false},
        ActionCase{"creatingSpinsCreate", Mode::createAccount, emailRequest(), false, false, true},
        ActionCase{"walletPendingDisablesWithoutSpinning", Mode::signIn, walletOnly(), false, false, false},
        ActionCase{"providerWaitSpinsActive", Mode::signIn, waitingOn("google"), false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModeButtons, CarryTheirTitlesSymbolsAndHoverIdentifiers)
{
    const auto signIn = Rules::actionButton(Mode::signIn, Mode::signIn, idle());
    EXPECT_EQ(signIn.title, "Sign In");
    EXPECT_EQ(signIn.symbol, "arrow.right.circle.fill");
    EXPECT_EQ(signIn.hoverID, "auth-signIn");
    const auto create = Rules::actionButton(Mode::createAccount, Mode::signIn, idle());
    EXPECT_EQ(create.title, "Create Account");
    EXPECT_EQ(create.symbol, "person.crop.circle.badge.plus");
    EXPECT_EQ(create.hoverID, "auth-createAccount");
}

TEST(TryAnotherMethod, ShowsOnlyWhileAGuestsProviderSignInWaits)
{
    EXPECT_TRUE(Rules::showsTryAnotherMethod(false, waitingOn("x")));
    EXPECT_TRUE(Rules::showsTryAnotherMethod(false, waitingOn("web3")));
    EXPECT_FALSE(Rules::showsTryAnotherMethod(false, emailRequest())) << "an e-mail request has no browser";
    EXPECT_FALSE(Rules::showsTryAnotherMethod(true, waitingOn("x")));
    // A provider identifier left behind after the request ended is no wait.
    EXPECT_FALSE(Rules::showsTryAnotherMethod(false, {false, false, QStringLiteral("google")}));
}

// A provider control for each request state: enabled, progress, help text.
struct ProviderCase
{
    const char* name;
    const char* providerID;
    const char* displayName;
    Rules::RequestState state;
    Rules::ProviderButton expected;
};

class ProviderControls : public ::testing::TestWithParam<ProviderCase>
{
};

TEST_P(ProviderControls, FollowTheRunningRequest)
{
    const auto& row = GetParam();
    EXPECT_EQ(Rules::providerButton(QString::fromLatin1(row.providerID), QString::fromLatin1(row.displayName),
                                    row.state),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProviderControls,
    ::testing::Values(
        ProviderCase{
            "googleIdle", "google", "Google", idle(), {true, false, "Create or sign in with Google"}},
        ProviderCase{"googleWaiting",
                     "google",
                     "Google",
                     waitingOn("google"),
                     {false, true, "Finish Google sign in in your browser"}},
        ProviderCase{"googleDuringEmail",
                     "google",
                     "Google",
                     emailRequest(),
                     {false, false, "Finish the current sign-in request before starting Google"}},
        ProviderCase{"xWaiting", "x", "X", waitingOn("x"), {false, true, "Finish X sign in in your browser"}},
        ProviderCase{"discordWhileXWaits",
                     "discord",
                     "Discord",
                     waitingOn("x"),
                     {false, false, "Finish the current sign-in request before starting Discord"}},
        ProviderCase{"discordDuringWallet",
                     "discord",
                     "Discord",
                     walletOnly(),
                     {false, false, "Finish the current sign-in request before starting Discord"}},
        ProviderCase{"googleWhileWalletSignInWaits",
                     "google",
                     "Google",
                     waitingOn("web3"),
                     {false, false, "Finish the current sign-in request before starting Google"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmailOption, NeverSpinsAndExplainsWhyItIsDisabled)
{
    EXPECT_EQ(Rules::emailOptionButton(idle()), (Rules::ProviderButton{true, false, "Sign in with email"}));
    const Rules::ProviderButton busy{false, false, "Finish the current sign-in request before using email"};
    EXPECT_EQ(Rules::emailOptionButton(emailRequest()), busy);
    EXPECT_EQ(Rules::emailOptionButton(waitingOn("google")), busy);
    EXPECT_EQ(Rules::emailOptionButton(walletOnly()), busy);
}

TEST(WalletButton, SpinsOnlyForAWaitingWalletSignInAndHasNoHelp)
{
    EXPECT_EQ(Rules::walletButton(idle()), (Rules::ProviderButton{true, false, {}}));
    EXPECT_EQ(Rules::walletButton(waitingOn("web3")), (Rules::ProviderButton{false, true, {}}));
    EXPECT_EQ(Rules::walletButton(waitingOn("google")), (Rules::ProviderButton{false, false, {}}));
    EXPECT_EQ(Rules::walletButton(walletOnly()), (Rules::ProviderButton{false, false, {}}));
}

TEST(WalletEntry, NeedsTheSwitchAndShowsTheInertTileWithoutABridge)
{
    EXPECT_EQ(Rules::walletEntry(false, false), Rules::WalletEntry::none);
    EXPECT_EQ(Rules::walletEntry(false, true), Rules::WalletEntry::none)
        << "the bridge alone changes nothing";
    EXPECT_EQ(Rules::walletEntry(true, false), Rules::WalletEntry::unavailableTile);
    EXPECT_EQ(Rules::walletEntry(true, true), Rules::WalletEntry::walletButton);
    EXPECT_EQ(Rules::unavailableHelpText(QStringLiteral("Web3")), "Web3 sign in is not available yet");
}

struct TintCase
{
    const char* name;
    double depth;
    QColor expected;
};

class TileTint : public ::testing::TestWithParam<TintCase>
{
};

TEST_P(TileTint, DarkensTowardsBlackWithTheGlassDepth)
{
    const QColor tint = Rules::tileTint(GetParam().depth);
    const QColor& expected = GetParam().expected;
    EXPECT_NEAR(tint.redF(), expected.redF(), 1e-4);
    EXPECT_NEAR(tint.greenF(), expected.greenF(), 1e-4);
    EXPECT_NEAR(tint.blueF(), expected.blueF(), 1e-4);
    EXPECT_NEAR(tint.alphaF(), expected.alphaF(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileTint,
    ::testing::Values(TintCase{"flat", 0, QColor::fromRgbF(0.04f, 0.06f, 0.10f, 0.20f)},
                      TintCase{"negativeCountsAsFlat", -0.5, QColor::fromRgbF(0.04f, 0.06f, 0.10f, 0.20f)},
                      TintCase{"notANumberCountsAsFlat", std::numeric_limits<double>::quiet_NaN(),
                               QColor::fromRgbF(0.04f, 0.06f, 0.10f, 0.20f)},
                      TintCase{"half", 0.5, QColor::fromRgbF(0.02f, 0.03f, 0.05f, 0.27f)},
                      TintCase{"deep", 1, QColor::fromRgbF(0, 0, 0, 0.34f)},
                      TintCase{"beyondDeep", 3, QColor::fromRgbF(0, 0, 0, 0.34f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoverLift, RisesAndGrowsOnlyWhenHoveredWithMotionAllowed)
{
    EXPECT_EQ(Rules::hoverLift(true, false), (Rules::HoverLift{1.014, -2}));
    EXPECT_EQ(Rules::hoverLift(true, true), (Rules::HoverLift{1, 0}));
    EXPECT_EQ(Rules::hoverLift(false, false), (Rules::HoverLift{1, 0}));
}

TEST(HoverHandOff, LeavingAControlKeepsTheNextControlsHover)
{
    // B's enter arrived before A's leave.
    EXPECT_EQ(Rules::afterHoverLeave(QStringLiteral("Discord"), QStringLiteral("Google")),
              QString("Discord"));
    EXPECT_EQ(Rules::afterHoverLeave(QStringLiteral("Google"), QStringLiteral("Google")), std::nullopt);
    EXPECT_EQ(Rules::afterHoverLeave(std::nullopt, QStringLiteral("Google")), std::nullopt);
}

} // namespace
} // namespace plumora
