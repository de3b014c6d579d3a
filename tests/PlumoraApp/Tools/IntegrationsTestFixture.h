#pragma once

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModelSignIn.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Tools/ToolsParts.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestBackend.h"
#include "ToolsTestFixture.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <deque>

namespace plumora::testing {

// Every event the journal is handed, as error reporting receives them.
class JournalledEvents final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
        DiagnosticsMetadata metadata;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<Event> named(const char* message) const
    {
        std::vector<Event> found;
        for (const Event& event : events) {
            if (event.message == QLatin1String(message))
                found.push_back(event);
        }
        return found;
    }
    std::vector<Event> events;
};

// The hosted "composio" function as a test scripts it: each action answers from its own field,
// and every request body is kept.
struct ScriptedComposio
{
    ScriptedReply list = ScriptedReply::json(Json{{"integrations", Json::array()}});
    ScriptedReply connect = ScriptedReply::json(
        Json{{"redirectUrl", "https://auth.example/authorize?state=1"}, {"connectedAccountId", "ca_new"}});
    // Answered in turn; the last one again once the others are used.
    std::deque<ScriptedReply> statuses{ScriptedReply::json(Json{{"status", "INITIATED"}})};
    ScriptedReply disconnect = ScriptedReply::json(Json{{"ok", true}});
    ScriptedReply listActions =
        ScriptedReply::json(Json{{"actions", Json::array({{{"slug", "GMAIL_SEND_EMAIL"}}})}});
    ScriptedReply execute = ScriptedReply::json(Json{{"successful", true}});
    std::vector<Json> received;

    ScriptedReply answer(const Json& body)
    {
        received.push_back(body);
        const std::string action = body.value("action", std::string());
        if (action == "list")
            return list;
        if (action == "connect")
            return connect;
        if (action == "status") {
            ScriptedReply reply = statuses.front();
            if (statuses.size() > 1)
                statuses.pop_front();
            return reply;
        }
        if (action == "disconnect")
            return disconnect;
        if (action == "list_actions")
            return listActions;
        return execute;
    }
    std::vector<Json> actions(const char* action) const
    {
        std::vector<Json> found;
        for (const Json& body : received) {
            if (body.value("action", std::string()) == action)
                found.push_back(body);
        }
        return found;
    }
};

inline Json integrationsList(std::vector<Json> items)
{
    Json list = Json::array();
    for (Json& item : items)
        list.push_back(std::move(item));
    return Json{{"integrations", std::move(list)}};
}
inline Json gmail(std::optional<const char*> status = std::nullopt)
{
    Json item{{"slug", "gmail"}, {"name", "Gmail"}};
    if (status)
        item["connection"] = Json{{"id", "ca_gmail"}, {"status", *status}};
    return item;
}
inline Json calendar(std::optional<const char*> status = std::nullopt)
{
    Json item{{"slug", "googlecalendar"}, {"name", "Google Calendar"}};
    if (status)
        item["connection"] = Json{{"id", "ca_calendar"}, {"status", *status}};
    return item;
}

// The production composition over the Sim desktop and the loopback backend, whose "composio"
// a test scripts as the hosted one; signed in as Ada.
class IntegrationsTest : public ToolsTest
{
protected:
    void SetUp() override
    {
        backend.addUser(QString::fromLatin1(kAdaEmail), QString::fromLatin1(kAdaPassword));
        backend.addFunctionReply(QStringLiteral("composio"),
                                 [this](const QString&, const RecordedRequest& request) {
                                     return composio.answer(request.json());
                                 });
        BackendConfiguration backendConfiguration;
        backendConfiguration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        clients = std::make_unique<PlumoraSupabaseClientFactory>(backendConfiguration, network, clock);
        launcher().install({QStringLiteral("firefox-esr"), QStringLiteral("Firefox ESR")});
        launcher().setDefaultHandler(QStringLiteral("https"), QStringLiteral("firefox-esr"));
    }

    // The model goes before the backend, its clients and the journal it was built over.
    void TearDown() override { model.reset(); }

    // Lets the continuations of what just answered run, so a wait they start begins now.
    static void settle()
    {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Moves the clock on half a second at a time, letting the loopback answer between steps,
    // until `condition` holds; false when it still fails after `limit`.
    bool advanceUntil(const std::function<bool()>& condition, Duration limit)
    {
        for (Duration moved{}; moved <= limit; moved += seconds(0.5)) {
            if (waitUntil(condition, std::chrono::milliseconds(30)))
                return true;
            clock.advance(seconds(0.5));
        }
        return condition();
    }

    void build()
    {
        AppModelEnvironment env = environment();
        env.backendClients = clients.get();
        env.diagnostics = &diagnostics;
        model = std::make_unique<AppModel>(env);
    }
    // Builds the model, signs in and waits for the first list.
    void buildSignedIn()
    {
        build();
        signInThroughThePanel(*model, kAdaEmail, kAdaPassword);
        ASSERT_TRUE(waitUntil([&] { return !composio.actions("list").empty() && !session().isLoading(); }));
    }

    IntegrationsSession& session() { return *model->toolsParts().integrations; }
    void setComposio(PlumoraFeatureAvailability availability)
    {
        AppSettingsModel& settings = *model->settingsParts().settings;
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.composio = availability;
        settings.setFeatureFlags(flags);
    }
    void refreshNow() { QCoro::waitFor(session().refresh()); }
    std::vector<QUrl> openedAddresses() const
    {
        std::vector<QUrl> addresses;
        for (const SimApplicationLauncher::Launch& launch :
             static_cast<SimApplicationLauncher&>(*platform.applicationLauncher).launches()) {
            if (!launch.address.isEmpty())
                addresses.push_back(launch.address);
        }
        return addresses;
    }

    TestBackend backend{&clock};
    ScriptedComposio composio;
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraSupabaseClientFactory> clients;
    JournalledEvents journal;
    PlumoraDiagnosticsStore diagnostics{paths, &journal};
};

} // namespace plumora::testing
