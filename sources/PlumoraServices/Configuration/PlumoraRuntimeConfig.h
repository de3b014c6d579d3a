#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeFeatureConfig.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace plumora {

class AppPaths;

// What the application ships with: its resource folder, where "bundled-runtime-config.json"
// lives, and the runtime source it uses when the command line names none.
struct PlumoraApplicationBundle
{
    std::optional<ResourceBundle> resources;
    // The build's "PlumoraDefaultRuntimeSource" ("local" or "bundled"); none when not set.
    std::optional<QString> defaultRuntimeSource;

    // The running program's bundle.
    static PlumoraApplicationBundle main();
};

// Where the services are and how they are keyed, merged from the environment, the user's
// "runtime-config.json", the shipped "bundled-runtime-config.json" and built-in defaults. Every
// field is optional; a configuration file holds the JSON form, in which a missing or null key
// leaves the field empty and unknown keys are ignored.
struct PlumoraRuntimeConfig
{
    std::optional<QString> elevenLabsAPIKey;
    std::optional<QString> elevenLabsSpeechModel;
    std::optional<QUrl> elevenLabsBaseURL;
    std::optional<QString> realtimeVoiceAgentIDOverride;
    // The OpenAI-compatible chat-completions server the local backend's chat streams from
    // (".../v1") and the model it asks for; its key is in the secret store only
    // (chatModelAPIKeyAccount), never in a configuration file.
    std::optional<QUrl> chatModelURL;
    std::optional<QString> chatModelName;
    std::optional<QUrl> supabaseURL;
    std::optional<QString> supabasePublishableKey;
    std::optional<QUrl> supabaseURLDev;
    std::optional<QString> supabasePublishableKeyDev;
    // "dev" selects the development backend.
    std::optional<QString> supabaseEnvironment;
    std::optional<QUrl> supabaseRedirectURL;
    std::optional<bool> kIDAppGateEnabled;
    std::optional<QUrl> kIDAppGateURL;
    std::optional<bool> web3AuthEnabled;
    std::optional<QUrl> web3LinkURL;
    std::optional<QString> discordInviteURL;
    // The host name of the product's web site, as the quests name it ("fablewisp.app" unset).
    std::optional<QString> productSiteHost;
    // Where the companion's web searches, video searches and short-video site visits go.
    std::optional<QString> webSearchHost;
    std::optional<QString> videoSearchHost;
    std::optional<QString> shortVideoSiteHost;
    // Where the music tool opens searches for the music player, which has no search of its own.
    std::optional<QString> musicSearchHost;
    // The hosts of the mail and calendar web apps whose visit offers their cloud integration.
    std::optional<QString> mailWebAppHost;
    std::optional<QString> calendarWebAppHost;
    std::optional<std::vector<QString>> enabledCompanionIDs;
    std::optional<std::vector<QString>> disabledCompanionIDs;
    // The packs of the partner companion family: in a voice conversation a trumpet stands
    // beside them in place of the voice pill. Empty as shipped.
    std::optional<std::vector<QString>> partnerPackIDs;
    // The one voice the partner packs speak with in a voice conversation; unset, the agent's own.
    std::optional<QString> partnerVoiceID;
    std::optional<QString> postHogProjectToken;
    std::optional<QString> postHogHost;
    std::optional<QString> sentryDSN;
    std::optional<QString> sentryEnvironment;
    std::optional<QString> stripePublishableKey;
    std::optional<QString> stripeSmallTokenBundleProductID;
    std::optional<QString> stripeMedTokenBundleProductID;
    std::optional<QString> stripeLargeTokenBundleProductID;
    std::optional<PlumoraRuntimeFeatureConfig> features;

    bool operator==(const PlumoraRuntimeConfig&) const = default;
    static constexpr auto jsonFields()
    {
        using R = PlumoraRuntimeConfig;
        return std::tuple{
            record::field("elevenLabsAPIKey", &R::elevenLabsAPIKey),
            record::field("elevenLabsSpeechModel", &R::elevenLabsSpeechModel),
            record::field("elevenLabsBaseURL", &R::elevenLabsBaseURL),
            record::field("realtimeVoiceAgentIDOverride", &R::realtimeVoiceAgentIDOverride),
            record::field("chatModelURL", &R::chatModelURL),
            record::field("chatModel", &R::chatModelName),
            record::field("supabaseURL", &R::supabaseURL),
            record::field("supabasePublishableKey", &R::supabasePublishableKey),
            record::field("supabaseURL-dev", &R::supabaseURLDev),
            record::field("supabasePublishableKey-dev", &R::supabasePublishableKeyDev),
            record::field("supabaseEnvironment", &R::supabaseEnvironment),
            record::field("supabaseRedirectURL", &R::supabaseRedirectURL),
            record::field("kIDAppGateEnabled", &R::kIDAppGateEnabled),
            record::field("kIDAppGateURL", &R::kIDAppGateURL),
            record::field("web3AuthEnabled", &R::web3AuthEnabled),
            record::field("web3LinkURL", &R::web3LinkURL),
            record::field("discordInviteURL", &R::discordInviteURL),
            record::field("productSiteHost", &R::productSiteHost),
            record::field("webSearchHost", &R::webSearchHost),
            record::field("videoSearchHost", &R::videoSearchHost),
            record::field("shortVideoSiteHost", &R::shortVideoSiteHost),
            record::field("musicSearchHost", &R::musicSearchHost),
            record::field("mailWebAppHost", &R::mailWebAppHost),
            record::field("calendarWebAppHost", &R::calendarWebAppHost),
            record::field("enabledCompanionIDs", &R::enabledCompanionIDs),
            record::field("disabledCompanionIDs", &R::disabledCompanionIDs),
            record::field("partnerPackIDs", &R::partnerPackIDs),
            record::field("partnerVoiceID", &R::partnerVoiceID),
            record::field("postHogProjectToken", &R::postHogProjectToken),
            record::field("postHogHost", &R::postHogHost),
            record::field("sentryDSN", &R::sentryDSN),
            record::field("sentryEnvironment", &R::sentryEnvironment),
            record::field("stripePublishableKey", &R::stripePublishableKey),
            record::field("stripeSmallTokenBundleProductID", &R::stripeSmallTokenBundleProductID),
            record::field("stripeMedTokenBundleProductID", &R::stripeMedTokenBundleProductID),
            record::field("stripeLargeTokenBundleProductID", &R::stripeLargeTokenBundleProductID),
            record::field("features", &R::features)};
    }

    static constexpr auto userFileName = "runtime-config.json";
    static constexpr auto bundledFileName = "bundled-runtime-config.json";
    static constexpr auto defaultSupabaseRedirectURL = "fablewisp://auth-callback";
    static constexpr auto defaultElevenLabsBaseURL = "https://api.elevenlabs.io";
    static constexpr auto defaultElevenLabsSpeechModel = "eleven_flash_v2_5";
    // The secret store's account of the chat model server's key.
    static constexpr auto chatModelAPIKeyAccount = "chat-model-api-key";

    // A whole configuration file; any failure (not JSON, a member of the wrong type, a URL the
    // parser rejects, an unknown feature word) throws a JsonDecodeError. The error never quotes
    // the file's text around a syntax error, as the file may hold keys.
    static PlumoraRuntimeConfig decode(const QByteArray& bytes);
    // The JSON form, pretty-printed with sorted keys; only set fields are written.
    QByteArray encoded() const;

    // The resolved configuration. Files are read again on every call; nothing is cached, nothing
    // is written and nothing is logged. A file that cannot be used counts as absent as a whole.
    //  - `arguments`: the process arguments, program first ("--runtime bundled" skips the
    //    user's file);
    //  - `runtimeConfigURL`: the user's file; none means fileURL(paths);
    //  - `bundledConfigOverride`: used instead of the bundle's resource file when given.
    static PlumoraRuntimeConfig
    load(const QProcessEnvironment& environment, const QStringList& arguments, const AppPaths& paths,
         const std::optional<QString>& runtimeConfigURL, const PlumoraApplicationBundle& bundle,
         const std::optional<PlumoraRuntimeConfig>& bundledConfigOverride = std::nullopt);
    // load() with the reasons why a configuration file was not used, for start-up to report.
    struct Loaded;
    static Loaded
    loadReportingProblems(const QProcessEnvironment& environment, const QStringList& arguments,
                          const AppPaths& paths, const std::optional<QString>& runtimeConfigURL,
                          const PlumoraApplicationBundle& bundle,
                          const std::optional<PlumoraRuntimeConfig>& bundledConfigOverride = std::nullopt);

    // "runtime-config.json" in the application-support folder; none when there is no such folder.
    static std::optional<QString> fileURL(const AppPaths& paths);
    static std::optional<PlumoraRuntimeConfig> loadBundledConfig(const PlumoraApplicationBundle& bundle);
    // Per field the user's value when set, else the resource file's; the features are merged
    // per feature. The development fields, the environment selector and both companion lists are
    // left empty (resolution reads them from the files directly), and a voice-vendor key in the
    // resource file is never used: vendor keys are not shipped.
    static PlumoraRuntimeConfig
    mergedPublishableConfig(const std::optional<PlumoraRuntimeConfig>& bundledConfig,
                            const std::optional<PlumoraRuntimeConfig>& fileConfig);
    // Every field from the environment, the merged files and the defaults, in the order each
    // field's sources have.
    static PlumoraRuntimeConfig resolve(const QProcessEnvironment& environment,
                                        const std::optional<PlumoraRuntimeConfig>& bundledConfig,
                                        const std::optional<PlumoraRuntimeConfig>& fileConfig);

    static std::optional<QString> runtimeSourceArgument(const QStringList& arguments);
    static std::optional<QString> runtimeSourceInfoDictionaryValue(const PlumoraApplicationBundle& bundle);
    // "local" or "bundled", whatever the case and padding; none for anything else.
    static std::optional<QString> normalizedRuntimeSource(const std::optional<QString>& text);
    // The argument's source, else the bundle's, else "local".
    static QString runtimeSource(const QStringList& arguments, const PlumoraApplicationBundle& bundle);
    // "1", "true", "yes", "on" and "0", "false", "no", "off", whatever the case and padding.
    static std::optional<bool> parseOptionalBool(const QString& text);
    // Trimmed, lower-case, non-empty and distinct, in first-seen order; a present source always
    // gives a list, even an empty one.
    static std::optional<std::vector<QString>>
    normalizedCompanionIDs(const std::optional<std::vector<QString>>& ids);
    static std::optional<std::vector<QString>>
    normalizedCompanionIDs(const std::optional<QString>& commaSeparated);
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraRuntimeConfig);

struct PlumoraRuntimeConfig::Loaded
{
    PlumoraRuntimeConfig config;
    // The user's file or the resource file could not be used (unreadable or malformed); the
    // path names the file. Reasons never carry the files' values.
    std::vector<IoError> problems;
};

} // namespace plumora
