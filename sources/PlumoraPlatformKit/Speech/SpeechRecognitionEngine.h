#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <memory>

namespace plumora {

struct SpeechRecognitionRequestOptions
{
    bool shouldReportPartialResults = true;
    // Words the user is likely to say that a general vocabulary may lack.
    QStringList contextualStrings;
    bool addsPunctuation = false;
    bool requiresOnDeviceRecognition = false;
};

// The audio of one recognition. Blocks are appended from the capture thread; any thread.
class SpeechAudioBufferRequest
{
public:
    virtual ~SpeechAudioBufferRequest() = default;
    virtual void append(const AudioSampleBlock& block) = 0;
    // No more audio follows; blocks appended later are ignored.
    virtual void endAudio() = 0;
};

// One recognition over one request. Its signals may come from any thread: receivers queue them
// to their own. Destroying it drops the recognition without further reports.
class SpeechRecognitionTask : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Ends the recognition with the audio received so far: a final result, then finished().
    virtual void finish() = 0;
    // Ends it without results: finished(false).
    virtual void cancel() = 0;

signals:
    // The running guess of what was said.
    void hypothesized(const QString& text);
    // What was said, once the audio ended.
    void recognizedFinal(const QString& text);
    // Last report; `successfully` is false after a failure or a cancel.
    void finished(bool successfully);
};

// A recognizer for one locale. Main thread.
class LocaleSpeechRecognizer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QLocale locale() const = 0;
    virtual bool isAvailable() const = 0;
    virtual bool supportsOnDeviceRecognition() const = 0;
    virtual std::shared_ptr<SpeechAudioBufferRequest>
    makeRequest(const SpeechRecognitionRequestOptions& options) = 0;
    // Starts recognising `request`, which this recognizer made.
    virtual std::unique_ptr<SpeechRecognitionTask>
    startTask(std::shared_ptr<SpeechAudioBufferRequest> request) = 0;

signals:
    void availabilityChanged(bool available);
};

// Speech to text on this machine, and the user's locale it follows. Main thread.
class SpeechRecognitionEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // None when the locale has no speech model.
    virtual std::unique_ptr<LocaleSpeechRecognizer> makeRecognizer(const QLocale& locale) = 0;
    // The user's current locale.
    virtual QLocale currentLocale() const = 0;

signals:
    void currentLocaleChanged();
};

} // namespace plumora
