#include "Journeys/BackendJourney.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {

void BackendJourney::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
    ASSERT_TRUE(m_backend.server().isListening());
    ASSERT_NO_FATAL_FAILURE(pointTheHomeAtTheBackend());
}

void BackendJourney::pointTheHomeAtTheBackend()
{
    ASSERT_TRUE(QDir().mkpath(applicationSupport()));
    QFile config(applicationSupport() + QStringLiteral("/runtime-config.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const Json fields = {{"supabaseURL", m_backend.baseUrl().toString().toStdString()},
                         {"supabasePublishableKey", TestBackend::publishableKey}};
    config.write(QByteArray::fromStdString(fields.dump()));
}

BackendConfiguration BackendJourney::backend() const
{
    BackendConfiguration configuration;
    configuration.endpoint =
        BackendEndpoint{m_backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
    return configuration;
}

ScriptedFriend::Account BackendJourney::marenAccount()
{
    return {QStringLiteral("maren@fablewisp.local"), QStringLiteral("maren-secret-7"),
            QStringLiteral("Maren")};
}

BackendJourney::DemoAndMaren BackendJourney::demoAndMarenAsFriends()
{
    DemoAndMaren both{std::make_unique<ScriptedFriend>(backend(), m_clock, demoAccount()),
                      std::make_unique<ScriptedFriend>(backend(), m_clock, marenAccount()),
                      {}};
    both.demo->signUpOrIn();
    both.maren->signUpOrIn();
    both.friendship = both.maren->befriend(*both.demo);
    return both;
}

std::set<QString> BackendJourney::callersSince(std::size_t from)
{
    std::set<QString> callers;
    const std::vector<RecordedRequest>& requests = m_backend.server().requests();
    for (std::size_t index = from; index < requests.size(); ++index) {
        const QByteArray authorization = requests[index].header("Authorization");
        if (!authorization.startsWith("Bearer "))
            continue;
        if (const std::optional<QString> user =
                m_backend.userForAccessToken(QString::fromLatin1(authorization.mid(7))))
            callers.insert(*user);
    }
    return callers;
}

std::set<QString> BackendJourney::signedInCallersSince(std::size_t from)
{
    waitUntil([&] { return !callersSince(from).empty(); }, stepTimeout);
    return callersSince(from);
}

} // namespace plumora::testing
