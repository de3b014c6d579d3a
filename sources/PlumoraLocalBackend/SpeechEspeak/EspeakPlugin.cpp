#include "PlumoraLocalBackend/SpeechEspeak/EspeakPlugin.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <espeak-ng/speak_lib.h>

#include <optional>
#include <stdexcept>

namespace plumora {

namespace {

// Why espeak-ng did not speak; caught before the answer leaves the module.
class EspeakRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Every call runs under the caller's one lock (see EspeakSynthesisLibrary::synthesize), which
// guards what follows.
// The data folder espeak-ng was started with, once it has been.
std::optional<QString> startedWith;
// What the running synthesis has collected so far.
struct Collection
{
    LocalSynthesizedSpeech* speech = nullptr;
    // A pause counts as a silence only after something was said, not between two pauses.
    bool speaking = false;
};
// The callback is a plain function, so it finds its synthesis here.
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

// A different data folder restarts the library with it.
int startEngine(const QString& dataPath)
{
    static int sampleRate = 0;
    if (startedWith == dataPath)
        return sampleRate;
    // A folder without the voice data is refused before the library sees it: after a failed
    // start, ending the library deadlocks with its queue thread, and the library stays as it was.
    if (!dataPath.isEmpty() && !QFileInfo::exists(dataPath + QStringLiteral("/phontab")))
        throw EspeakRefused("espeak-ng could not start: its voice data could not be read");
    if (sampleRate > 0)
        espeak_Terminate();
    sampleRate = 0;
    startedWith.reset();
    const QByteArray path = dataPath.toLocal8Bit();
    // Without DONT_EXIT the library ends the process when its data is missing.
    sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, path.isEmpty() ? nullptr : path.constData(),
                                   espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0)
        throw EspeakRefused("espeak-ng could not start: its voice data could not be read");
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

void selectVoice(const QStringList& voices)
{
    for (const QString& voice : voices) {
        if (isPlainVoiceName(voice) && espeak_SetVoiceByName(voice.toLatin1().constData()) == EE_OK)
            return;
    }
    if (espeak_SetVoiceByName(EspeakSynthesisLibrary::defaultVoice) != EE_OK)
        throw EspeakRefused("espeak-ng has no English voice");
}

} // namespace

std::optional<QString> EspeakPlugin::synthesize(const QString& dataPath, const QString& text,
                                                const QStringList& voices, LocalSynthesizedSpeech& speech)
{
    try {
        speech.sampleRate = startEngine(dataPath);
        selectVoice(voices);
        if (const espeak_VOICE* current = espeak_GetCurrentVoice(); current && current->name)
            speech.voiceName = QString::fromUtf8(current->name);
        // A NUL would end the text early and leave the characters after it without sound.
        QByteArray utf8 = text.toUtf8().replace('\0', ' ');
        collecting = {.speech = &speech};
        const espeak_ERROR result = espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0,
                                                 POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        collecting = {};
        if (result != EE_OK)
            throw EspeakRefused("espeak-ng could not speak the text");
    } catch (const EspeakRefused& refused) {
        return QString::fromUtf8(refused.what());
    }
    return std::nullopt;
}

} // namespace plumora
