#include "Journeys/BackendJourney.h"

#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QFile>

namespace plumora::testing {

void BackendJourney::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
    ASSERT_TRUE(m_backend.server().isListening());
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

} // namespace plumora::testing
