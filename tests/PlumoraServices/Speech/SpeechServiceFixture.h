#pragma once

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"
#include "PlumoraServices/Speech/ElevenLabsSpeechService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/SpeechSynthesisDouble.h"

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

// A speech service over the loopback backend and vendor doubles, on the virtual clock, with its
// cache in a temporary folder and its events recorded.
class SpeechServiceTest : public BackendDoubleTest
{
protected:
    static constexpr auto timeZone = "Test/Zone";
    static constexpr auto voice = "voice-1";
    static constexpr auto line = "Hello world!";

    SpeechServiceTest() : paths(AppPaths::underRoot(root.path())), diagnostics(paths, &sink), speech(&backend)
    {
        vendorConfig.elevenLabsBaseURL = speech.vendorBaseUrl();
    }

    struct Options
    {
        std::shared_ptr<BackendClient> client;
        std::optional<ElevenLabsSpeechRuntimeConfig> runtimeConfigOverride;
        ElevenLabsSpeechCachePolicy cachePolicy = ElevenLabsSpeechCachePolicy::enabled;
    };

    std::unique_ptr<ElevenLabsSpeechService> makeService(Options options)
    {
        return std::make_unique<ElevenLabsSpeechService>(
            ElevenLabsSpeechService::Setup{.clock = clock,
                                           .client = std::move(options.client),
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
    SpeechSynthesisDouble speech;
    SimSecretStore secrets;
    PlumoraRuntimeConfig vendorConfig;
    int configurationLoads = 0;
};

} // namespace plumora::testing
