#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VoiceVendorDouble.h"

#include <QDir>
#include <QTemporaryDir>

#include <variant>

namespace plumora::testing {

struct RecordedSpeechEvent
{
    PlumoraDiagnosticsLogLevel level;
    QString category;
    QString message;
    std::optional<DiagnosticsMetadata> metadata;
};

class RecordingSpeechSink : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({level, category, message, metadata});
    }
    std::vector<RecordedSpeechEvent> events;
};

// What a speech request ended with: its value, the service's error, or another failure's text.
template <typename T> using SpeechOutcome = std::variant<T, ElevenLabsSpeechServiceError, std::string>;

template <typename T> SpeechOutcome<T> speechOutcomeOf(QCoro::Task<T> task)
{
    try {
        return waitForTaskResult(std::move(task));
    } catch (const ElevenLabsSpeechServiceError& error) {
        return error;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

// The voice vendor's double, made before the backend that relays to it.
struct VoiceVendorFirst
{
    VoiceVendorDouble vendor;
};

// A speech service on the virtual clock, with its cache in a temporary folder and its events
// recorded: over the wrapped local backend, whose "ai-tts" relays to the vendor's double, or
// straight to that double.
class SpeechServiceTest : protected VoiceVendorFirst, public BackendTest
{
protected:
    static constexpr auto timeZone = "Test/Zone";
    static constexpr auto voice = "voice-1";
    static constexpr auto line = "Hello world!";
    static constexpr auto ttsPath = "/functions/v1/ai-tts";

    SpeechServiceTest()
        : BackendTest(
              TestBackend::Options{.speech = {.vendorBaseUrl = vendor.baseUrl(),
                                              .vendorApiKey = QString::fromLatin1(VoiceVendorDouble::apiKey),
                                              .espeakDataPath = {}}}),
          paths(AppPaths::underRoot(root.path())), diagnostics(paths, &sink)
    {
        vendorConfig.elevenLabsBaseURL = vendor.baseUrl();
    }

    struct Options
    {
        std::shared_ptr<BackendClient> client;
        bool backendSpeaksSignedOut = false;
        std::optional<ElevenLabsSpeechRuntimeConfig> runtimeConfigOverride;
        ElevenLabsSpeechCachePolicy cachePolicy = ElevenLabsSpeechCachePolicy::enabled;
    };

    std::unique_ptr<ElevenLabsSpeechService> makeService(Options options)
    {
        return std::make_unique<ElevenLabsSpeechService>(
            ElevenLabsSpeechService::Setup{.clock = clock,
                                           .client = std::move(options.client),
                                           .backendSpeaksSignedOut = options.backendSpeaksSignedOut,
                                           .runtimeConfigOverride = std::move(options.runtimeConfigOverride),
                                           .cacheDirectoryOverride = std::nullopt,
                                           .paths = &paths,
                                           .cachePolicy = options.cachePolicy,
                                           .loadRuntimeConfig =
                                               [this] {
                                                   ++configurationLoads;
                                                   return vendorConfig;
                                               },
                                           .secretStore = &secrets,
                                           .diagnostics = &diagnostics,
                                           .timeZoneID = [] { return QString::fromLatin1(timeZone); }});
    }

    QString cacheFolder() const { return ElevenLabsSpeechService::defaultCacheDirectory(paths); }
    QStringList cacheFiles() const { return QDir(cacheFolder()).entryList(QDir::Files, QDir::Name); }

    // The bodies "ai-tts" received, in order.
    std::vector<Json> ttsBodies() const
    {
        std::vector<Json> bodies;
        for (const RecordedRequest& request : backend.requestsTo(QString::fromLatin1(ttsPath)))
            bodies.push_back(request.json());
        return bodies;
    }

    std::vector<QString> eventMessages() const
    {
        std::vector<QString> messages;
        for (const RecordedSpeechEvent& event : sink.events)
            messages.push_back(event.message);
        return messages;
    }

    QTemporaryDir root;
    AppPaths paths;
    RecordingSpeechSink sink;
    PlumoraDiagnosticsStore diagnostics;
    SimSecretStore secrets;
    PlumoraRuntimeConfig vendorConfig;
    int configurationLoads = 0;
};

} // namespace plumora::testing
