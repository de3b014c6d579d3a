#pragma once

#include "PlumoraApp/Speech/CompanionSpeechSynthesis.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/Fixtures.h"

#include <QFile>
#include <QObject>

#include <qcoro/qcorosignal.h>

#include <deque>
#include <exception>
#include <vector>

namespace plumora::testing {

// The timed reply of the fixture "speech/hello-world-timed.json": a short WAV and the
// alignment of "Hello world!".
inline ElevenLabsTimedSpeech helloWorldTimedSpeech()
{
    QFile file(fixturePath(QStringLiteral("speech/hello-world-timed.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Json reply = parseJson(file.readAll());
    const auto alignment = [](const Json& json) {
        CompanionTimedTextAlignment decoded;
        for (const auto& character : json.at("characters"))
            decoded.characters.push_back(QString::fromStdString(character.get<std::string>()));
        decoded.characterStartTimesSeconds =
            json.at("character_start_times_seconds").get<std::vector<double>>();
        decoded.characterEndTimesSeconds = json.at("character_end_times_seconds").get<std::vector<double>>();
        return decoded;
    };
    ElevenLabsTimedSpeech speech;
    speech.audioData =
        QByteArray::fromBase64(QByteArray::fromStdString(reply.at("audio_base64").get<std::string>()));
    speech.alignment = alignment(reply.at("alignment"));
    speech.normalizedAlignment = alignment(reply.at("normalized_alignment"));
    return speech;
}

// A gate a scripted answer waits at until the test opens it.
class SynthesisGate : public QObject
{
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The speech service's interface, answering from the fixture: every request is kept, and each
// may be scripted to fail or to wait at a gate.
class FakeCompanionSpeechSynthesis final : public CompanionSpeechSynthesis
{
public:
    struct Request
    {
        bool timed = false;
        QString text;
        QString voiceID;
        QString companionID;
        QString surface;
    };
    struct Script
    {
        std::exception_ptr failure;
        SynthesisGate* gate = nullptr;
    };

    QCoro::Task<ElevenLabsTimedSpeech> synthesizeTimedSpeech(QString text, QString voiceID,
                                                             std::optional<QString>, QString companionID,
                                                             QString surface) override
    {
        requests.push_back({true, text, voiceID, companionID, surface});
        const Script script = next();
        if (script.gate)
            co_await qCoro(script.gate, &SynthesisGate::opened);
        if (script.failure)
            std::rethrow_exception(script.failure);
        co_return helloWorldTimedSpeech();
    }

    QCoro::Task<QByteArray> synthesizeSpeech(QString text, QString voiceID, std::optional<QString>,
                                             QString companionID, QString surface) override
    {
        requests.push_back({false, text, voiceID, companionID, surface});
        const Script script = next();
        if (script.gate)
            co_await qCoro(script.gate, &SynthesisGate::opened);
        if (script.failure)
            std::rethrow_exception(script.failure);
        co_return helloWorldTimedSpeech().audioData;
    }

    template <typename Error> void failNext(Error error)
    {
        scripts.push_back({std::make_exception_ptr(error), nullptr});
    }
    void holdNextAt(SynthesisGate& gate, std::exception_ptr failure = {})
    {
        scripts.push_back({failure, &gate});
    }

    std::vector<Request> requests;
    std::deque<Script> scripts;

private:
    Script next()
    {
        if (scripts.empty())
            return {};
        Script script = scripts.front();
        scripts.pop_front();
        return script;
    }
};

} // namespace plumora::testing
