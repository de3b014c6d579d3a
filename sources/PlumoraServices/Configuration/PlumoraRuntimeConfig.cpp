#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/JsonRecord.h"

#include <QFile>

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraRuntimeConfig);

namespace {

// The environment's text, exactly as set; the empty text counts.
std::optional<QString> environmentText(const QProcessEnvironment& environment, const char* key)
{
    const QString name = QString::fromLatin1(key);
    if (!environment.contains(name))
        return std::nullopt;
    return environment.value(name);
}

// The environment's value as an address; text the URL parser rejects counts as absent, as it
// does in a configuration file.
std::optional<QUrl> environmentURL(const QProcessEnvironment& environment, const char* key)
{
    const auto text = environmentText(environment, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<bool> environmentBool(const QProcessEnvironment& environment, const char* key)
{
    const auto text = environmentText(environment, key);
    return text ? PlumoraRuntimeConfig::parseOptionalBool(*text) : std::nullopt;
}

template <typename T> std::optional<T> firstOf(std::initializer_list<std::optional<T>> sources)
{
    for (const auto& source : sources)
        if (source)
            return source;
    return std::nullopt;
}

template <typename T>
std::optional<T> fieldOf(const std::optional<PlumoraRuntimeConfig>& config,
                         std::optional<T> PlumoraRuntimeConfig::*field)
{
    return config ? (*config).*field : std::nullopt;
}

// Reads one configuration file; a file that is missing gives none without a problem.
std::optional<PlumoraRuntimeConfig> readConfigFile(const QString& path, std::vector<IoError>& problems)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        problems.emplace_back(path, file.errorString());
        return std::nullopt;
    }
    try {
        return PlumoraRuntimeConfig::decode(file.readAll());
    } catch (const JsonDecodeError& error) {
        problems.emplace_back(path, QString::fromStdString(error.what()));
        return std::nullopt;
    }
}

std::optional<PlumoraRuntimeConfig> readBundledConfig(const PlumoraApplicationBundle& bundle,
                                                      std::vector<IoError>& problems)
{
    if (!bundle.resources)
        return std::nullopt;
    const auto path =
        bundle.resources->filePath(QStringLiteral("bundled-runtime-config"), QStringLiteral("json"));
    return path ? readConfigFile(*path, problems) : std::nullopt;
}

} // namespace

PlumoraApplicationBundle PlumoraApplicationBundle::main()
{
    PlumoraApplicationBundle bundle{PlumoraAppResourceBundle::bundle(), std::nullopt};
#ifdef PLUMORA_DEFAULT_RUNTIME_SOURCE
    if (const QString source = QStringLiteral(PLUMORA_DEFAULT_RUNTIME_SOURCE); !source.isEmpty())
        bundle.defaultRuntimeSource = source;
#endif
    return bundle;
}

PlumoraRuntimeConfig PlumoraRuntimeConfig::decode(const QByteArray& bytes)
{
    Json json;
    try {
        json = parseJson(bytes);
    } catch (const JsonDecodeError&) {
        // The parser's message quotes the text it stopped at, which may be part of a key.
        throw JsonDecodeError({}, "malformed JSON");
    }
    return record::decode<PlumoraRuntimeConfig>(json);
}

QByteArray PlumoraRuntimeConfig::encoded() const
{
    return QByteArray::fromStdString(record::encode(*this).dump(2));
}

std::optional<QString> PlumoraRuntimeConfig::fileURL(const AppPaths& paths)
{
    if (paths.applicationSupport().isEmpty())
        return std::nullopt;
    return paths.applicationSupport() + QLatin1Char('/') + QLatin1String(userFileName);
}

std::optional<PlumoraRuntimeConfig>
PlumoraRuntimeConfig::loadBundledConfig(const PlumoraApplicationBundle& bundle)
{
    std::vector<IoError> ignored;
    return readBundledConfig(bundle, ignored);
}

std::optional<QString> PlumoraRuntimeConfig::normalizedRuntimeSource(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString source = text->trimmed().toLower();
    if (source == QLatin1String("bundled") || source == QLatin1String("local"))
        return source;
    return std::nullopt;
}

std::optional<QString> PlumoraRuntimeConfig::runtimeSourceArgument(const QStringList& arguments)
{
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString argument = arguments[index].trimmed().toLower();
        if (argument == QLatin1String("--runtime") || argument == QLatin1String("-runtime")) {
            if (index + 1 >= arguments.size())
                return std::nullopt;
            return normalizedRuntimeSource(arguments[index + 1]);
        }
        const QLatin1String assignment("--runtime=");
        if (argument.startsWith(assignment))
            return normalizedRuntimeSource(argument.mid(assignment.size()));
    }
    return std::nullopt;
}

std::optional<QString>
PlumoraRuntimeConfig::runtimeSourceInfoDictionaryValue(const PlumoraApplicationBundle& bundle)
{
    return normalizedRuntimeSource(bundle.defaultRuntimeSource);
}

QString PlumoraRuntimeConfig::runtimeSource(const QStringList& arguments,
                                            const PlumoraApplicationBundle& bundle)
{
    if (auto source = runtimeSourceArgument(arguments))
        return *source;
    if (auto source = runtimeSourceInfoDictionaryValue(bundle))
        return *source;
    return QStringLiteral("local");
}

std::optional<bool> PlumoraRuntimeConfig::parseOptionalBool(const QString& text)
{
    const QString word = text.trimmed().toLower();
    static const QStringList trueWords = {"1", "true", "yes", "on"};
    static const QStringList falseWords = {"0", "false", "no", "off"};
    if (trueWords.contains(word))
        return true;
    if (falseWords.contains(word))
        return false;
    return std::nullopt;
}

std::optional<std::vector<QString>>
PlumoraRuntimeConfig::normalizedCompanionIDs(const std::optional<std::vector<QString>>& ids)
{
    if (!ids)
        return std::nullopt;
    std::vector<QString> result;
    for (const QString& entry : *ids) {
        const QString id = entry.trimmed().toLower();
        if (!id.isEmpty() && std::find(result.begin(), result.end(), id) == result.end())
            result.push_back(id);
    }
    return result;
}

std::optional<std::vector<QString>>
PlumoraRuntimeConfig::normalizedCompanionIDs(const std::optional<QString>& commaSeparated)
{
    if (!commaSeparated)
        return std::nullopt;
    const QStringList pieces = commaSeparated->split(QLatin1Char(','), Qt::SkipEmptyParts);
    return normalizedCompanionIDs(std::vector<QString>(pieces.begin(), pieces.end()));
}

PlumoraRuntimeConfig
PlumoraRuntimeConfig::mergedPublishableConfig(const std::optional<PlumoraRuntimeConfig>& bundledConfig,
                                              const std::optional<PlumoraRuntimeConfig>& fileConfig)
{
    PlumoraRuntimeConfig merged;
    std::apply(
        [&](const auto&... fields) {
            const auto take = [&](const auto& field) {
                const auto member = field.member;
                merged.*member = fileConfig && (*fileConfig).*member ? (*fileConfig).*member
                                 : bundledConfig                     ? (*bundledConfig).*member
                                                                     : std::nullopt;
            };
            (take(fields), ...);
        },
        jsonFields());
    merged.features =
        PlumoraRuntimeFeatureConfig::merged(fieldOf(bundledConfig, &PlumoraRuntimeConfig::features),
                                            fieldOf(fileConfig, &PlumoraRuntimeConfig::features));
    merged.elevenLabsAPIKey = fieldOf(fileConfig, &PlumoraRuntimeConfig::elevenLabsAPIKey);
    merged.supabaseURLDev.reset();
    merged.supabasePublishableKeyDev.reset();
    merged.supabaseEnvironment.reset();
    merged.enabledCompanionIDs.reset();
    merged.disabledCompanionIDs.reset();
    return merged;
}

PlumoraRuntimeConfig PlumoraRuntimeConfig::resolve(const QProcessEnvironment& environment,
                                                   const std::optional<PlumoraRuntimeConfig>& bundledConfig,
                                                   const std::optional<PlumoraRuntimeConfig>& fileConfig)
{
    using R = PlumoraRuntimeConfig;
    const PlumoraRuntimeConfig merged = mergedPublishableConfig(bundledConfig, fileConfig);

    // For the selector alone the shipped file wins over the user's.
    const auto selector = firstOf({environmentText(environment, "SUPABASE_ENV"),
                                   fieldOf(bundledConfig, &R::supabaseEnvironment),
                                   fieldOf(fileConfig, &R::supabaseEnvironment)});
    const bool development = selector && selector->trimmed().toLower() == QLatin1String("dev");

    PlumoraRuntimeConfig resolved;
    if (development) {
        resolved.supabaseURL =
            firstOf({environmentURL(environment, "SUPABASE_URL"), fieldOf(fileConfig, &R::supabaseURLDev),
                     fieldOf(bundledConfig, &R::supabaseURLDev), fieldOf(bundledConfig, &R::supabaseURL)});
        resolved.supabasePublishableKey =
            firstOf({environmentText(environment, "SUPABASE_PUBLISHABLE_KEY"),
                     environmentText(environment, "SUPABASE_ANON_KEY"),
                     fieldOf(fileConfig, &R::supabasePublishableKeyDev),
                     fieldOf(bundledConfig, &R::supabasePublishableKeyDev),
                     fieldOf(bundledConfig, &R::supabasePublishableKey), std::optional<QString>(QString())});
    } else {
        resolved.supabaseURL = firstOf({environmentURL(environment, "SUPABASE_URL"), merged.supabaseURL});
        resolved.supabasePublishableKey =
            firstOf({environmentText(environment, "SUPABASE_PUBLISHABLE_KEY"),
                     environmentText(environment, "SUPABASE_ANON_KEY"), merged.supabasePublishableKey,
                     std::optional<QString>(QString())});
    }
    resolved.supabaseRedirectURL =
        firstOf({environmentURL(environment, "SUPABASE_REDIRECT_URL"), merged.supabaseRedirectURL,
                 std::optional<QUrl>(QUrl(QString::fromLatin1(defaultSupabaseRedirectURL)))});
    resolved.elevenLabsAPIKey =
        firstOf({environmentText(environment, "ELEVENLABS_API_KEY"), merged.elevenLabsAPIKey});
    resolved.elevenLabsSpeechModel =
        firstOf({environmentText(environment, "PLUMORA_ELEVENLABS_MODEL"), merged.elevenLabsSpeechModel,
                 std::optional<QString>(QString::fromLatin1(defaultElevenLabsSpeechModel))});
    resolved.elevenLabsBaseURL =
        firstOf({environmentURL(environment, "PLUMORA_ELEVENLABS_BASE_URL"),
                 environmentURL(environment, "ELEVENLABS_BASE_URL"), merged.elevenLabsBaseURL,
                 std::optional<QUrl>(QUrl(QString::fromLatin1(defaultElevenLabsBaseURL)))});
    resolved.realtimeVoiceAgentIDOverride = firstOf(
        {environmentText(environment, "PLUMORA_VOICE_AGENT_ID"), merged.realtimeVoiceAgentIDOverride});
    resolved.chatModelURL =
        firstOf({environmentURL(environment, "PLUMORA_CHAT_MODEL_URL"), merged.chatModelURL});
    resolved.chatModelName =
        firstOf({environmentText(environment, "PLUMORA_CHAT_MODEL"), merged.chatModelName});
    resolved.kIDAppGateEnabled = firstOf({environmentBool(environment, "PLUMORA_KID_APP_GATE_ENABLED"),
                                          merged.kIDAppGateEnabled, std::optional<bool>(false)});
    resolved.kIDAppGateURL =
        firstOf({environmentURL(environment, "PLUMORA_KID_APP_GATE_URL"), merged.kIDAppGateURL});
    resolved.web3AuthEnabled = firstOf({environmentBool(environment, "PLUMORA_WEB3_AUTH_ENABLED"),
                                        merged.web3AuthEnabled, std::optional<bool>(false)});
    resolved.web3LinkURL =
        firstOf({environmentURL(environment, "PLUMORA_WEB3_LINK_URL"), merged.web3LinkURL});

    auto enabledFromEnvironment = environmentText(environment, "PLUMORA_ENABLED_COMPANION_IDS");
    if (!enabledFromEnvironment)
        enabledFromEnvironment = environmentText(environment, "PLUMORA_ACTIVE_COMPANION_IDS");
    resolved.enabledCompanionIDs =
        firstOf({normalizedCompanionIDs(enabledFromEnvironment),
                 normalizedCompanionIDs(fieldOf(fileConfig, &R::enabledCompanionIDs)),
                 normalizedCompanionIDs(fieldOf(bundledConfig, &R::enabledCompanionIDs))});
    resolved.partnerPackIDs =
        firstOf({normalizedCompanionIDs(environmentText(environment, "PLUMORA_PARTNER_PACK_IDS")),
                 normalizedCompanionIDs(merged.partnerPackIDs)});
    resolved.disabledCompanionIDs =
        firstOf({normalizedCompanionIDs(environmentText(environment, "PLUMORA_DISABLED_COMPANION_IDS")),
                 normalizedCompanionIDs(fieldOf(fileConfig, &R::disabledCompanionIDs)),
                 normalizedCompanionIDs(fieldOf(bundledConfig, &R::disabledCompanionIDs))});

    resolved.postHogProjectToken =
        firstOf({environmentText(environment, "POSTHOG_PROJECT_TOKEN"), merged.postHogProjectToken});
    resolved.postHogHost = firstOf({environmentText(environment, "POSTHOG_HOST"), merged.postHogHost});
    resolved.sentryDSN = firstOf({environmentText(environment, "SENTRY_DSN"), merged.sentryDSN});

    resolved.discordInviteURL = merged.discordInviteURL;
    resolved.productSiteHost = merged.productSiteHost;
    resolved.partnerVoiceID = merged.partnerVoiceID;
    resolved.webSearchHost = merged.webSearchHost;
    resolved.videoSearchHost = merged.videoSearchHost;
    resolved.shortVideoSiteHost = merged.shortVideoSiteHost;
    resolved.musicSearchHost = merged.musicSearchHost;
    resolved.mailWebAppHost = merged.mailWebAppHost;
    resolved.calendarWebAppHost = merged.calendarWebAppHost;
    resolved.sentryEnvironment = merged.sentryEnvironment;
    resolved.stripePublishableKey = merged.stripePublishableKey;
    resolved.stripeSmallTokenBundleProductID = merged.stripeSmallTokenBundleProductID;
    resolved.stripeMedTokenBundleProductID = merged.stripeMedTokenBundleProductID;
    resolved.stripeLargeTokenBundleProductID = merged.stripeLargeTokenBundleProductID;
    resolved.features = merged.features;
    return resolved;
}

PlumoraRuntimeConfig::Loaded PlumoraRuntimeConfig::loadReportingProblems(
    const QProcessEnvironment& environment, const QStringList& arguments, const AppPaths& paths,
    const std::optional<QString>& runtimeConfigURL, const PlumoraApplicationBundle& bundle,
    const std::optional<PlumoraRuntimeConfig>& bundledConfigOverride)
{
    Loaded loaded;
    const QString source = runtimeSource(arguments, bundle);
    const auto location = runtimeConfigURL ? runtimeConfigURL : fileURL(paths);

    std::optional<PlumoraRuntimeConfig> fileConfig;
    if (source == QLatin1String("local") && location)
        fileConfig = readConfigFile(*location, loaded.problems);

    const std::optional<PlumoraRuntimeConfig> bundledConfig =
        bundledConfigOverride ? bundledConfigOverride : readBundledConfig(bundle, loaded.problems);

    loaded.config = resolve(environment, bundledConfig, fileConfig);
    return loaded;
}

PlumoraRuntimeConfig
PlumoraRuntimeConfig::load(const QProcessEnvironment& environment, const QStringList& arguments,
                           const AppPaths& paths, const std::optional<QString>& runtimeConfigURL,
                           const PlumoraApplicationBundle& bundle,
                           const std::optional<PlumoraRuntimeConfig>& bundledConfigOverride)
{
    return loadReportingProblems(environment, arguments, paths, runtimeConfigURL, bundle,
                                 bundledConfigOverride)
        .config;
}

} // namespace plumora
