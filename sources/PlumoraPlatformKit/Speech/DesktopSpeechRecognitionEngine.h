#pragma once

#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"

#include <QString>

#include <memory>

namespace plumora {

class SpeechRecognitionModule;

// Where the decoder's acoustic model, language model and dictionary are.
struct PocketSphinxModelPaths
{
    QString acousticModel = QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us");
    QString languageModel = QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us.lm.bin");
    QString dictionary = QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict");

    // Every file is there.
    bool exist() const;
};

// PocketSphinx with Debian's English model, through the speech recognition module (loaded at the
// first recognition), decoding on a thread of each recognition's own from 16 kHz audio. English and C locales
// only; no punctuation. The hypothesis after each block is the partial result, the end of the audio gives the
// final one; an utterance is decoded in parts split where the decoder hears the speech pause. The current
// locale is Qt's default one, and a locale change is the application's QEvent::LocaleChange.
class DesktopSpeechRecognitionEngine final : public SpeechRecognitionEngine
{
    Q_OBJECT
public:
    // English recognizers are available while the model and the module's file are there.
    explicit DesktopSpeechRecognitionEngine(std::shared_ptr<SpeechRecognitionModule> module,
                                            PocketSphinxModelPaths paths = {}, QObject* parent = nullptr);
    ~DesktopSpeechRecognitionEngine() override;

    std::unique_ptr<LocaleSpeechRecognizer> makeRecognizer(const QLocale& locale) override;
    QLocale currentLocale() const override { return QLocale(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<SpeechRecognitionModule> m_module;
    PocketSphinxModelPaths m_paths;
};

// The engine over the installed module and model, as the desktop platform has it; every program
// that recognises speech on this machine makes it here.
std::unique_ptr<SpeechRecognitionEngine> makeDesktopSpeechRecognitionEngine();

} // namespace plumora
