#pragma once

#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Audio/SimAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"

#include "PlumoraApp/Speech/SpeechTestSupport.h"
#include "TestSupport/VirtualClockTest.h"

namespace plumora::testing {

// A stop under way: done once stopListening() returned.
struct SpeechStopCall
{
    bool done = false;
    std::optional<QString> text;
};

// The recognizer over the Sim engine, capture and devices, with the callbacks it was handed.
class SpeechRecognizerTest : public VirtualClockTest
{
protected:
    void start()
    {
        recognizer.startListening([this](const QString& text) { partials.push_back(text); },
                                  [this](double level) {
                                      std::lock_guard guard(levelsLock);
                                      levels.push_back(level);
                                  },
                                  [this] {
                                      ++sessionEnds;
                                      listeningWhenEnded = recognizer.isListening();
                                  });
    }

    // Starts a stop; it returns at once or later, through the event loop. The call outlives
    // the test, so a stop still pending when a test fails writes nowhere it should not.
    std::shared_ptr<SpeechStopCall> stop()
    {
        auto call = std::make_shared<SpeechStopCall>();
        startTask(clock, nullptr, QStringLiteral("test stop"), [this, call](TaskContext) -> QCoro::Task<> {
            std::optional<QString> text = co_await recognizer.stopListening();
            call->text = std::move(text);
            call->done = true;
        });
        return call;
    }

    SimSpeechRecognitionTask& task()
    {
        SimSpeechRecognitionTask* latest = engine.latestTask();
        EXPECT_NE(latest, nullptr);
        return *latest;
    }

    SpeechDiagnostics diagnostics;
    SimSpeechRecognitionEngine engine;
    SimAudioCapture capture;
    SimAudioDeviceInfo devices;
    CompanionSpeechRecognizer recognizer{{.clock = clock,
                                          .engine = engine,
                                          .capture = capture,
                                          .devices = devices,
                                          .diagnostics = &diagnostics.store()}};

    std::vector<QString> partials;
    std::mutex levelsLock;
    std::vector<double> levels;
    int sessionEnds = 0;
    bool listeningWhenEnded = true;
};

} // namespace plumora::testing
