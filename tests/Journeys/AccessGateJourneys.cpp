// The age and region gate on the way to a new account: the birthday card in the panel, an
// allowed answer that makes the account with its gate record, and a blocked answer explained on
// the sign-in page with no account made; an account the provider blocked since is told at the
// next start, kept to Settings and not invited to its quests. The gate is a double on a loopback
// port; the program is told about it the way a person switches the gate on.
#include "Journeys/Journey.h"
#include "TestSupport/LoopbackServer.h"

namespace plumora::testing {
namespace {

// With a provider session, the program asks the gate again at each sign-in for what changed.
Json gateVerdict(bool allowed, const char* sessionID = nullptr)
{
    Json record{{"allowedToUseApp", allowed},
                {"jurisdiction", "US"},
                {"evaluatedAt", "2026-01-05T10:00:00.000Z"},
                {"ageStatus", allowed ? "LEGAL_ADULT" : "PROHIBITED"}};
    if (sessionID)
        record["sessionId"] = sessionID;
    Json reply{{"record", record}};
    if (!allowed)
        reply["blockingReason"] = "Blocked by the region's rule.";
    return reply;
}

// The middle row of the card's filled Continue button: the band of the panel that is the filled
// buttons' blue across most of the card's width (the form's buttons and the tab pill are narrower).
std::optional<int> continueButtonRow(const QImage& panelShot)
{
    const auto isButtonBlue = [](QRgb pixel) {
        return qBlue(pixel) > 200 && qRed(pixel) < 120 && qGreen(pixel) > 110 && qGreen(pixel) < 200;
    };
    int top = -1;
    for (int y = 0; y < panelShot.height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < panelShot.width(); ++x)
            inRow += isButtonBlue(panelShot.pixel(x, y)) ? 1 : 0;
        if (inRow >= 250 && top < 0)
            top = y;
        else if (inRow < 250 && top >= 0)
            return (top + y) / 2;
    }
    return std::nullopt;
}

class AccessGateJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        ASSERT_TRUE(m_gate.isListening());
        m_gate.on("POST", "/gate/requirements",
                  ScriptedReply::json({{"jurisdiction", "US"},
                                       {"shouldDisplay", true},
                                       {"minimumAge", 13},
                                       {"approvedAgeCollectionMethods", {"date-of-birth"}}}));
    }
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_KID_APP_GATE_ENABLED"), QStringLiteral("1"));
        environment.insert(QStringLiteral("PLUMORA_KID_APP_GATE_URL"),
                           m_gate.url(QStringLiteral("/gate")).toString());
        // The region the card starts on comes from the user's locale.
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        return environment;
    }

    // Fills in the form, presses "Create Account" and waits for the birthday card to cover the
    // panel once the gate has told what the region asks.
    void createAccountUntilTheBirthdayCard()
    {
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::createAccount));
        const auto open = panel();
        ASSERT_TRUE(open);
        m_panelBefore = m_screen->grab(open->geometry);
        pressCreateAccount();
        const QImage& before = m_panelBefore;
        ASSERT_TRUE(m_gate.waitForRequests(1, stepTimeout)) << "the gate was never asked";
        EXPECT_EQ(m_gate.requests()[0].path, QStringLiteral("/gate/requirements"));
        EXPECT_EQ(m_gate.requests()[0].json(), (Json{{"jurisdiction", "US"}}));
        // The card and its scrim change most of the panel.
        const int panelArea = open->geometry.width() * open->geometry.height();
        ASSERT_TRUE(
            waitUntil([&] { return changedPixels(before, m_screen->grab(open->geometry)) > panelArea / 4; },
                      stepTimeout))
            << "the birthday card did not show";
        EXPECT_EQ(localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users"))->toInt(), 0)
            << "no account before the gate's answer";
    }
    // Types the birthday into the card, which holds the caret, and presses Continue.
    void answerTheBirthday(const QString& day)
    {
        m_hands->type(day);
        const auto open = panel();
        ASSERT_TRUE(open);
        const std::optional<int> row = continueButtonRow(m_screen->grab(open->geometry));
        ASSERT_TRUE(row) << "no Continue button on the card";
        clickInPanel(QPoint(open->geometry.width() / 2, *row));
        ASSERT_TRUE(m_gate.waitForRequests(2, stepTimeout)) << "the birthday was never evaluated";
    }

    LoopbackServer m_gate;
    // The filled-in sign-up form.
    QImage m_panelBefore;
};

TEST_F(AccessGateJourney, AnAllowedBirthdayMakesTheAccountWithItsGateRecord)
{
    m_gate.on("POST", "/gate/evaluate", ScriptedReply::json(gateVerdict(true)));
    ASSERT_NO_FATAL_FAILURE(createAccountUntilTheBirthdayCard());
    ASSERT_NO_FATAL_FAILURE(answerTheBirthday(QStringLiteral("2000-05-20")));
    const auto evaluations = m_gate.requestsTo(QStringLiteral("/gate/evaluate"));
    ASSERT_EQ(evaluations.size(), 1u);
    EXPECT_EQ(evaluations[0].json(), (Json{{"jurisdiction", "US"}, {"dateOfBirth", "2000-05-20"}}))
        << "the gate gets the day as picked";
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the account was not made";
    const auto metadata = localBackendValue(QStringLiteral("SELECT user_metadata FROM auth_users"));
    ASSERT_TRUE(metadata);
    const Json stored = Json::parse(metadata->toString().toStdString());
    EXPECT_EQ(stored.value("plumora_app_access_allowed", Json()), Json(true)) << stored.dump();
    EXPECT_EQ(stored.value("plumora_app_access_jurisdiction", Json()), Json("US")) << stored.dump();
    EXPECT_EQ(stored.value("plumora_app_access_age_status", Json()), Json("LEGAL_ADULT")) << stored.dump();
}

TEST_F(AccessGateJourney, ABlockedBirthdayIsExplainedAndMakesNoAccount)
{
    m_gate.on("POST", "/gate/evaluate", ScriptedReply::json(gateVerdict(false)));
    ASSERT_NO_FATAL_FAILURE(createAccountUntilTheBirthdayCard());
    ASSERT_NO_FATAL_FAILURE(answerTheBirthday(QStringLiteral("2016-02-29")));
    EXPECT_TRUE(
        waitForEvent(QStringLiteral("status"), QStringLiteral("Fablewisp is unavailable for this account")))
        << "the blocked answer was not told";
    // The explanation stands under the sign-in form: the card is gone and the page is back.
    const auto open = panel();
    ASSERT_TRUE(open);
    const int panelArea = open->geometry.width() * open->geometry.height();
    EXPECT_TRUE(waitUntil(
        [&] { return changedPixels(m_panelBefore, m_screen->grab(open->geometry)) < panelArea / 6; },
        stepTimeout))
        << "the sign-in page did not come back";
    EXPECT_EQ(localBackendValue(QStringLiteral("SELECT count(*) FROM auth_users"))->toInt(), 0)
        << "an account was made";
    EXPECT_EQ(m_gate.requestsTo(QStringLiteral("/gate/evaluate")).at(0).json().value("dateOfBirth", Json()),
              Json("2016-02-29"));
}

TEST_F(AccessGateJourney, AnAccountTheProviderBlockedSinceIsToldAndKeptToSettings)
{
    m_gate.on("POST", "/gate/evaluate", ScriptedReply::json(gateVerdict(true, "provider-session")));
    ASSERT_NO_FATAL_FAILURE(createAccountUntilTheBirthdayCard());
    ASSERT_NO_FATAL_FAILURE(answerTheBirthday(QStringLiteral("2000-05-20")));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the account was not made";
    ASSERT_NO_FATAL_FAILURE(quit());

    // Meanwhile the provider found the account under age: the next start learns it.
    m_gate.on("POST", "/gate/session", ScriptedReply::json(gateVerdict(false, "provider-session")));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(
        waitUntil([&] { return !m_gate.requestsTo(QStringLiteral("/gate/session")).empty(); }, stepTimeout))
        << "the start did not ask the gate again";
    EXPECT_EQ(m_gate.requestsTo(QStringLiteral("/gate/session")).at(0).json().value("sessionId", Json()),
              Json("provider-session"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto metadata = localBackendValue(QStringLiteral("SELECT user_metadata FROM auth_users"));
            return metadata && Json::parse(metadata->toString().toStdString())
                                       .value("plumora_app_access_allowed", Json()) == Json(false);
        },
        stepTimeout))
        << "the blocked record was not saved on the account";
    EXPECT_TRUE(waitUntil(
        [&] {
            return launchJournalHas(QStringLiteral("status"),
                                    QStringLiteral("Fablewisp is unavailable for this account"));
        },
        stepTimeout))
        << "the blocked account was not told";
    // Every tab but Settings is locked: a click on one lands on the account's card in Settings.
    const auto open = openPanel();
    ASSERT_TRUE(open) << "the panel did not open";
    ASSERT_TRUE(waitForPanelToSettle());
    // Its quests are locked too: opening the panel brings no knock inviting to them.
    EXPECT_FALSE(launchJournalHas(QStringLiteral("quest_knock"), QStringLiteral("quest_knock_presented")))
        << "the companion invited a blocked account to its quests";
    const QImage settings = m_screen->grab(open->geometry);
    m_hands->click(tabPillPoint(open->geometry, 0, 2));
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel closed on the locked tab's click";
    EXPECT_LT(changedPixels(settings, m_screen->grab(panel()->geometry)), open->geometry.width() * 40)
        << "the locked tab showed a page";
    screenshot(QStringLiteral("access-gate-blocked-since"));
}

} // namespace
} // namespace plumora::testing
