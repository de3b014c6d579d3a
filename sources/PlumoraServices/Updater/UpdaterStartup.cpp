#include "PlumoraServices/Updater/UpdaterStartup.h"

#include "PlumoraServices/Updater/BuildInfo.h"
#include "PlumoraServices/Updater/FeedUpdateEngine.h"
#include "PlumoraServices/Updater/UpdateSignature.h"
#include "PlumoraServices/Updater/UpdaterLogging.h"

#include <QCoreApplication>

namespace plumora {

namespace {

std::optional<QString> buildInfoText(const char* value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QHash<QString, QString> updaterEnvironment(const QProcessEnvironment& environment)
{
    QHash<QString, QString> values;
    for (const QString& key : environment.keys())
        values.insert(key, environment.value(key));
    return values;
}

} // namespace

UpdaterStartup::UpdaterStartup(Parts parts)
{
    const PlumoraUpdater::HostFacts facts{
        .environment = updaterEnvironment(parts.environment),
        .bundleIdentifier = buildInfoText(BuildInfo::applicationId),
        .buildVersion = buildInfoText(BuildInfo::buildNumber),
        .feedURL = buildInfoText(BuildInfo::updateFeedUrl),
        .publicEDKey = buildInfoText(BuildInfo::updatePublicKey),
    };
    m_updater = std::make_unique<PlumoraUpdater>(
        parts.clock, facts,
        [this, &clock = parts.clock, facts](UpdateEngineDelegate& delegate) -> std::unique_ptr<UpdateEngine> {
            FeedUpdateEngine::Settings settings;
            settings.feedUrl = QUrl(facts.feedURL->trimmed(), QUrl::StrictMode);
            settings.publicKey =
                UpdateSignature::publicKeyFromBase64(facts.publicEDKey->toLatin1()).value_or(QByteArray());
            settings.runningBuild = facts.buildVersion->trimmed().toLongLong();
            settings.installation = UpdateInstallation::detect(QCoreApplication::applicationFilePath());
            qCInfo(lcUpdater) << "install kind:" << int(settings.installation.kind());
            auto engine = std::make_unique<FeedUpdateEngine>(clock, delegate, std::move(settings));
            m_engine = engine.get();
            return engine;
        },
        parts.journal);
}

UpdaterStartup::~UpdaterStartup() = default;

void UpdaterStartup::finishAtExit(const QStringList& arguments)
{
    if (m_engine)
        m_engine->finishAtExit(arguments);
}

} // namespace plumora
