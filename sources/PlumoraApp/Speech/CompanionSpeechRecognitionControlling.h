#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace plumora {

// Why listening failed; description() is the text the user sees.
class CompanionSpeechRecognizerError : public PlumoraError
{
public:
    enum class Kind { taskFailed, recognizerUnavailable, noAudioInput, authorizationDenied };

    explicit CompanionSpeechRecognizerError(Kind kind, std::optional<QString> taskFailure = std::nullopt);

    Kind kind() const { return m_kind; }
    QString description() const;

private:
    Kind m_kind;
    std::optional<QString> m_taskFailure;
};

// How the caller's permission check came out; the recognizer itself checks none.
enum class CompanionSpeechPermissionResult { granted, speechRecognitionDenied, microphoneDenied };

// Push-to-talk as the model uses it. Main thread.
class CompanionSpeechRecognitionControlling
{
public:
    using PartialHandler = std::function<void(const QString& text)>;
    // Called on the capture thread, once per audio block: move the value to your own thread.
    using LevelHandler = std::function<void(double level)>;
    using SessionEndedHandler = std::function<void()>;

    virtual ~CompanionSpeechRecognitionControlling() = default;

    // Listens to the default input: the running text goes to `onPartial`, each block's 0-to-1
    // level to `onAudioLevel` (may be empty), and the end of a session the recognizer ended by
    // itself to `onSessionEnded` (may be empty). Throws CompanionSpeechRecognizerError, or the
    // capture's AudioCaptureError.
    virtual void startListening(PartialHandler onPartial, LevelHandler onAudioLevel,
                                SessionEndedHandler onSessionEnded) = 0;
    // The final text, trimmed; none when nothing was said. Never fails.
    virtual QCoro::Task<std::optional<QString>> stopListening() = 0;
};

} // namespace plumora
