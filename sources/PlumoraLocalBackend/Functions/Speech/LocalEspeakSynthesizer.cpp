#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"

#include "PlumoraAppSupport/SerialWorker.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <optional>

namespace plumora {

namespace {

std::mutex engineLock;
// Under engineLock: the data folder espeak-ng was started with, once it has been.
std::optional<QString> startedWith;
// What the running synthesis has collected so far.
struct Collection
{
    LocalSynthesizedSpeech* speech = nullptr;
    // A pause counts as a silence only after something was said, not between two pauses.
    bool speaking = false;
};
// Under engineLock: the callback is a plain function, so it finds its synthesis here.
Collection collecting;

void collectEvent(const espeak_EVENT& event)
{
    const double at = event.audio_position / 1000.0;
    switch (event.type) {
    case espeakEVENT_WORD:
        collecting.speech->words.push_back({event.text_position, event.length, at});
        break;
    case espeakEVENT_PHONEME: {
        // Pause phonemes are named "_", "_:", "_!" ...
        const bool pause = event.id.string[0] == '_';
        if (pause && collecting.speaking)
            collecting.speech->silenceStarts.push_back(at);
        collecting.speaking = !pause;
        break;
    }
    case espeakEVENT_END:
        collecting.speech->silenceStarts.push_back(at);
        collecting.speaking = false;
        break;
    default:
        break;
    }
}

int collect(short* samples, int count, espeak_EVENT* events)
{
    if (samples && count > 0)
        collecting.speech->samples.insert(collecting.speech->samples.end(), samples, samples + count);
    for (espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event)
        collectEvent(*event);
    return 0;
}

// Under engineLock. A different data folder restarts the library with it.
int startEngine(const QString& dataPath)
{
    static int sampleRate = 0;
    if (startedWith == dataPath)
        return sampleRate;
    // A folder without the voice data is refused before the library sees it: after a failed
    // start, ending the library deadlocks with its queue thread, and the library stays as it was.
    if (!dataPath.isEmpty() && !QFileInfo::exists(dataPath + QStringLiteral("/phontab")))
        throw LocalSpeechUnavailable("espeak-ng could not start: its voice data could not be read");
    if (sampleRate > 0)
        espeak_Terminate();
    sampleRate = 0;
    startedWith.reset();
    const QByteArray path = dataPath.toLocal8Bit();
    // Without DONT_EXIT the library ends the process when its data is missing.
    sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, path.isEmpty() ? nullptr : path.constData(),
                                   espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0)
        throw LocalSpeechUnavailable("espeak-ng could not start: its voice data could not be read");
    espeak_SetSynthCallback(&collect);
    startedWith = dataPath;
    return sampleRate;
}

// Voice names are looked up as files under the data folder: only plain names are tried.
bool isPlainVoiceName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_+-]{1,40}$"));
    return pattern.match(name).hasMatch();
}

// Under engineLock.
void selectVoice(const QStringList& voices)
{
    for (const QString& voice : voices) {
        if (isPlainVoiceName(voice) && espeak_SetVoiceByName(voice.toLatin1().constData()) == EE_OK)
            return;
    }
    if (espeak_SetVoiceByName(LocalEspeakSynthesizer::defaultVoice) != EE_OK)
        throw LocalSpeechUnavailable("espeak-ng has no English voice");
}

} // namespace

LocalEspeakSynthesizer::LocalEspeakSynthesizer(QString dataPath) : m_dataPath(std::move(dataPath)) {}

LocalSynthesizedSpeech LocalEspeakSynthesizer::synthesize(const QString& text,
                                                          const QStringList& voices) const
{
    std::lock_guard lock(engineLock);
    LocalSynthesizedSpeech speech;
    speech.sampleRate = startEngine(m_dataPath);
    selectVoice(voices);
    if (const espeak_VOICE* current = espeak_GetCurrentVoice(); current && current->name)
        speech.voiceName = QString::fromUtf8(current->name);
    // A NUL would end the text early and leave the characters after it without sound.
    QByteArray utf8 = text.toUtf8().replace('\0', ' ');
    collecting = {.speech = &speech};
    const espeak_ERROR result = espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0, POS_CHARACTER,
                                             0, espeakCHARS_UTF8, nullptr, nullptr);
    collecting = {};
    if (result != EE_OK)
        throw LocalSpeechUnavailable("espeak-ng could not speak the text");
    return speech;
}

SerialWorker& localEspeakThread()
{
    static SerialWorker worker("plumora-espeak");
    return worker;
}

} // namespace plumora
