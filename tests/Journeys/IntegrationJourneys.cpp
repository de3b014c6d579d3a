#include "Journeys/BackendJourney.h"
#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// On the integrations page, from the panel's top-left corner: the first row's Connect, and the
// place of the first row's status pill.
constexpr QPoint firstRowActionFromTop(373, 295);
constexpr QRect firstRowPillArea(135, 283, 100, 24);
// The integration bubble's blue fill is at least this many pixels (it is about 230 by 44).
constexpr int integrationBubbleFloor = 4000;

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
// connected until its authorisation has been given, and Google Calendar connected unless the
// test says otherwise. The
// person's default browser is a stand-in that writes down the pages it is asked to open.
// The model the hosted backend's chat function asks, made before the backend it is handed to.
struct HostedIntegrationChatModel
{
    OpenAiCompatibleModelDouble hostedModel;
};

class HostedIntegrationJourney : protected HostedIntegrationChatModel, public BackendJourney
{
protected:
    HostedIntegrationJourney() : BackendJourney(backendAsking(hostedModel.v1Url())) {}
    static TestBackend::Options backendAsking(const QUrl& chatModel)
    {
        TestBackend::Options options;
        options.chatModel.baseUrl = chatModel;
        return options;
    }
    // Today's quest knocking after the sign-up would take the place over the head that the
    // integration's bubble shows in.
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUEST_KNOCK"), QStringLiteral("off"));
        return environment;
    }
    // The pixels of the largest patch of the companion's bubble blue on the overlay, the
    // program's other windows (the open composer) left out.
    int integrationBubblePixels()
    {
        const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
        if (!overlay)
            return 0;
        std::vector<QRect> covered;
        for (const ScreenWindow& each : m_screen->windowsNamed("Fablewisp"))
            if (each.viewable)
                covered.push_back(each.geometry);
        const QRect area = overlay->geometry.intersected(QRect(QPoint(0, 40), m_screen->size()));
        const QImage now = m_screen->grab(area);
        std::vector<bool> blue(std::size_t(now.width()) * now.height());
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x) {
                const QColor colour = now.pixelColor(x, y);
                const QPoint at = area.topLeft() + QPoint(x, y);
                blue[std::size_t(y) * now.width() + x] =
                    colour.blue() > 180 && colour.blue() - colour.red() > 120 &&
                    std::none_of(covered.begin(), covered.end(),
                                 [&](const QRect& r) { return r.contains(at); });
            }
        return largestPatch(blue, now.width()).count;
    }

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
            Json calendar{{"slug", "googlecalendar"}, {"name", "Google Calendar"}};
            if (m_calendarConnected)
                calendar["connection"] = Json{{"id", "ca_calendar"}, {"status", "ACTIVE"}};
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
    bool m_calendarConnected = true;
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
    ASSERT_TRUE(waitForPanelHeightOtherThan(settingsHeight)) << "the plus did not open the integrations page";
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

// The names of the tools a model request declares.
std::vector<std::string> integrationJourneyToolNames(const Json& request)
{
    std::vector<std::string> names;
    if (request.contains("tools"))
        for (const Json& tool : request["tools"])
            names.push_back(tool["function"]["name"].get<std::string>());
    return names;
}

bool integrationJourneyDeclares(const Json& request, const char* tool)
{
    const std::vector<std::string> names = integrationJourneyToolNames(request);
    return std::find(names.begin(), names.end(), tool) != names.end();
}

// The model (behind the hosted backend's chat) asks to connect Gmail in a chat: the provider's page opens in
// the default browser, the companion says when the connection is made, and the next turn tells the model
// Gmail is connected and gives it the tool that acts in it.
TEST_F(HostedIntegrationJourney, TheModelConnectsGmailThroughTheBrowserAndTheNextTurnCanUseIt)
{
    m_calendarConnected = false;
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_TRUE(waitUntil([&] { return count("list") > 0; }, stepTimeout)) << "the sign-in armed no list";

    hostedModel.queueCompletion(ChatCompletionScript::lines(
        {CompletionChunks::toolCallStart(0, QStringLiteral("call_connect"),
                                         QStringLiteral("connect_integration")),
         CompletionChunks::toolCallArguments(0, QStringLiteral(R"({"toolkit":"gmail"})")),
         CompletionChunks::finish(QStringLiteral("tool_calls")), CompletionChunks::done()}));
    hostedModel.queueCompletion(ChatCompletionScript::text({QStringLiteral("Approve it in your browser.")}));
    // The composer stays open all along: the replies show in it, not in a line over the head,
    // which would take the integration bubble's place.
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("connect my gmail"));
    ASSERT_TRUE(waitUntil([&] { return !hostedModel.completionBodies().empty(); }, stepTimeout))
        << "the message never reached the model";
    const Json first = hostedModel.completionBodies().front();
    EXPECT_TRUE(integrationJourneyDeclares(first, "connect_integration")) << first["tools"].dump();
    EXPECT_FALSE(integrationJourneyDeclares(first, "use_integration")) << "nothing is connected yet";
    EXPECT_NE(first.dump().find("Connected app integrations: none."), std::string::npos);

    ASSERT_TRUE(waitUntil([&] { return !openedPages().isEmpty(); }, stepTimeout))
        << "the tool opened no page in the default browser";
    EXPECT_EQ(openedPages().front(), QStringLiteral("https://auth.example/authorize?app=gmail"));
    EXPECT_EQ(count("connect"), 1u);
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    ASSERT_TRUE(waitUntil([&] { return integrationBubblePixels() >= integrationBubbleFloor; }, stepTimeout))
        << "no bubble beside the companion while the connection waits";
    screenshot(QStringLiteral("integration-awaiting"));

    // The person approves on the provider's page; the next poll finds the connection active.
    m_authorised = true;
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("integrations"), QStringLiteral("integrations_connect_succeeded")))
        << m_journal->describe().toStdString();
    // The confirmation beside the companion for its few seconds, then nothing. Two seconds in,
    // the waiting bubble it replaced and its own fading in are long past.
    waitUntil([] { return false; }, 2s);
    EXPECT_TRUE(waitUntil([&] { return integrationBubblePixels() >= integrationBubbleFloor; }, 2s))
        << "no confirmation beside the companion";
    screenshot(QStringLiteral("integration-connected"));
    EXPECT_TRUE(waitUntil([&] { return integrationBubblePixels() < integrationBubbleFloor / 4; }, 10s))
        << "the confirmation stayed";

    const std::size_t before = hostedModel.completionBodies().size();
    hostedModel.queueCompletion(ChatCompletionScript::text({QStringLiteral("Your inbox is quiet.")}));
    sendChatMessage(QStringLiteral("anything new in my mail?"));
    ASSERT_TRUE(waitUntil([&] { return hostedModel.completionBodies().size() > before; }, stepTimeout))
        << "the second message never reached the model";
    const Json next = hostedModel.completionBodies()[before];
    EXPECT_TRUE(integrationJourneyDeclares(next, "use_integration")) << next["tools"].dump();
    EXPECT_TRUE(integrationJourneyDeclares(next, "connect_integration"));
    EXPECT_NE(next.dump().find("Connected app integrations: Gmail."), std::string::npos);
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
}

} // namespace
} // namespace plumora::testing
