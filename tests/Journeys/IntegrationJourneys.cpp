#include "Journeys/BackendJourney.h"
#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace plumora::testing {
namespace {

// On the integrations page, from the panel's top-left corner: the first row's Connect, and the
// place of the first row's status pill.
constexpr QPoint firstRowActionFromTop(373, 295);
constexpr QRect firstRowPillArea(135, 283, 100, 24);

// The cloud app integrations on this computer's own backend, which has no integration service.
using IntegrationJourney = Journey;

TEST_F(IntegrationJourney, ALocalInstallSaysOnceThatIntegrationsAreUnavailableAndOffersTheModelNone)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    EXPECT_TRUE(
        launchJournalHas(QStringLiteral("integrations"), QStringLiteral("integrations_unavailable")) ||
        waitForEvent(QStringLiteral("integrations"), QStringLiteral("integrations_unavailable")))
        << m_journal->describe().toStdString();

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Hello there.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("check my mail"));
    ASSERT_TRUE(waitUntil([&] { return !m_model->completionBodies().empty(); }, stepTimeout))
        << "the message never reached the model";
    const Json request = m_model->completionBodies().front();
    for (const Json& tool : request["tools"]) {
        const std::string name = tool["function"]["name"].get<std::string>();
        EXPECT_NE(name, "use_integration");
        EXPECT_NE(name, "connect_integration");
    }
    EXPECT_EQ(request.dump().find("Connected app integrations"), std::string::npos)
        << "no integrations line in the prompt";
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));

    int unavailable = 0;
    for (const JournalEvent& event : m_journal->events()) {
        if (event.category != QLatin1String("integrations"))
            continue;
        EXPECT_EQ(event.level, QStringLiteral("info")) << event.message.toStdString();
        if (event.message == QLatin1String("integrations_unavailable"))
            ++unavailable;
    }
    EXPECT_EQ(unavailable, 1);
}

// A backend with the hosted integration service, as a test scripts its "composio": Gmail not
// connected and Google Calendar connected until Gmail's authorisation has been given. The
// person's default browser is a stand-in that writes down the pages it is asked to open.
class HostedIntegrationJourney : public BackendJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BackendJourney::SetUp());
        m_backend.addFunctionReply(
            QStringLiteral("composio"),
            [this](const QString&, const RecordedRequest& request) { return answer(request.json()); });
        ASSERT_NO_FATAL_FAILURE(installStandInBrowser());
    }

    ScriptedReply answer(const Json& body)
    {
        const std::string action = body.value("action", std::string());
        m_actions.push_back(action);
        if (action == "list") {
            Json gmail{{"slug", "gmail"}, {"name", "Gmail"}};
            if (m_authorised)
                gmail["connection"] = Json{{"id", "ca_gmail"}, {"status", "ACTIVE"}};
            const Json calendar{{"slug", "googlecalendar"},
                                {"name", "Google Calendar"},
                                {"connection", {{"id", "ca_calendar"}, {"status", "ACTIVE"}}}};
            return ScriptedReply::json(Json{{"integrations", Json::array({gmail, calendar})}});
        }
        if (action == "connect")
            return ScriptedReply::json(Json{{"redirectUrl", "https://auth.example/authorize?app=gmail"},
                                            {"connectedAccountId", "ca_gmail"}});
        if (action == "status")
            return ScriptedReply::json(Json{{"status", m_authorised ? "ACTIVE" : "INITIATED"}});
        return ScriptedReply::json(Json{{"error", "unknown_action"}}, 400);
    }

    // A desktop entry and its script, made the default for https addresses.
    void installStandInBrowser()
    {
        const QString applications = homeFolder() + QStringLiteral("/.local/share/applications");
        const QString config = homeFolder() + QStringLiteral("/.config");
        ASSERT_TRUE(QDir().mkpath(applications));
        ASSERT_TRUE(QDir().mkpath(config));
        const QString script = homeFolder() + QStringLiteral("/stand-in-browser.sh");
        QFile program(script);
        ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
        program.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened-pages.txt\"\n");
        program.close();
        ASSERT_TRUE(
            program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile entry(applications + QStringLiteral("/stand-in-browser.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(QStringLiteral("[Desktop Entry]\nName=Stand-in Browser\nExec=%1 %u\nType=Application\n"
                                   "MimeType=x-scheme-handler/https;x-scheme-handler/http;\n")
                        .arg(script)
                        .toUtf8());
        entry.close();
        QFile defaults(config + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly | QIODevice::Truncate));
        defaults.write("[Default Applications]\nx-scheme-handler/https=stand-in-browser.desktop\n"
                       "x-scheme-handler/http=stand-in-browser.desktop\n");
    }

    QStringList openedPages() const
    {
        QFile file(homeFolder() + QStringLiteral("/opened-pages.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    std::size_t count(const char* action) const
    {
        return static_cast<std::size_t>(std::count(m_actions.begin(), m_actions.end(), action));
    }
    QImage panelArea(QRect area)
    {
        const auto open = panel();
        if (!open)
            return {};
        return m_screen->grab(area.translated(open->geometry.topLeft()));
    }

    std::vector<std::string> m_actions;
    bool m_authorised = false;
};

TEST_F(HostedIntegrationJourney,
       ConnectingGmailOnTheIntegrationsPageOpensItsPageInTheBrowserAndShowsItConnected)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")))
        << "the sign-up did not sign in";
    ASSERT_TRUE(waitForPanelToSettle()) << "the panel kept moving";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(integrationsHeaderFromTop));
    ASSERT_TRUE(waitUntil([&] { return count("list") > 0; }, stepTimeout)) << "the section asked for no list";
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("hosted-integrations-section"));

    const int settingsHeight = panel()->geometry.height();
    clickInPanel(integrationsPlusFromTop);
    ASSERT_TRUE(
        waitUntil([&] { return panel() && panel()->geometry.height() != settingsHeight; }, stepTimeout))
        << "the plus did not open the integrations page";
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("hosted-integrations-page"));
    const QImage notConnectedPill = panelArea(firstRowPillArea);

    clickInPanel(firstRowActionFromTop);
    ASSERT_TRUE(waitUntil([&] { return !openedPages().isEmpty(); }, stepTimeout))
        << "Connect opened no page in the default browser";
    EXPECT_EQ(openedPages().front(), QStringLiteral("https://auth.example/authorize?app=gmail"));
    EXPECT_EQ(count("connect"), 1u);

    // The person gives the authorisation on the provider's page; the next poll finds it.
    m_authorised = true;
    ASSERT_TRUE(waitUntil([&] { return changedPixels(notConnectedPill, panelArea(firstRowPillArea)) > 40; },
                          stepTimeout))
        << "Gmail's row did not change once connected";
    ASSERT_TRUE(waitForSettingsPageToHold());
    screenshot(QStringLiteral("hosted-integrations-connected"));
    EXPECT_GE(count("status"), 1u);
    EXPECT_TRUE(
        launchJournalHas(QStringLiteral("integrations"), QStringLiteral("integrations_connect_succeeded")) ||
        waitForEvent(QStringLiteral("integrations"), QStringLiteral("integrations_connect_succeeded")))
        << m_journal->describe().toStdString();
}

} // namespace
} // namespace plumora::testing
