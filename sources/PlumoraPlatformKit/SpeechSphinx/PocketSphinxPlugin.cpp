#include "PlumoraPlatformKit/SpeechSphinx/PocketSphinxPlugin.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>

namespace plumora {

namespace {

class PocketSphinxDecoder final : public SpeechDecoder
{
public:
    explicit PocketSphinxDecoder(ps_decoder_t* decoder) : m_decoder(decoder) {}
    ~PocketSphinxDecoder() override { ps_free(m_decoder); }

    PocketSphinxDecoder(const PocketSphinxDecoder&) = delete;
    PocketSphinxDecoder& operator=(const PocketSphinxDecoder&) = delete;

    std::optional<QString> pronunciation(const QString& word) override
    {
        char* phones = ps_lookup_word(m_decoder, word.toUtf8().constData());
        if (!phones)
            return std::nullopt;
        QString text = QString::fromUtf8(phones);
        ckd_free(phones);
        return text;
    }

    bool addWord(const QString& word, const QString& phones) override
    {
        return ps_add_word(m_decoder, word.toUtf8().constData(), phones.toUtf8().constData(), TRUE) >= 0;
    }

    bool startUtterance() override { return ps_start_utt(m_decoder) >= 0; }

    bool process(const std::int16_t* samples, std::size_t count) override
    {
        return ps_process_raw(m_decoder, samples, count, FALSE, FALSE) >= 0;
    }

    QString hypothesis() override
    {
        const char* text = ps_get_hyp(m_decoder, nullptr);
        return QString::fromUtf8(text ? text : "");
    }

    bool inSpeech() override { return ps_get_in_speech(m_decoder) != 0; }

    bool endUtterance() override { return ps_end_utt(m_decoder) >= 0; }

private:
    ps_decoder_t* m_decoder;
};

} // namespace

std::unique_ptr<SpeechDecoder> PocketSphinxPlugin::load(const QString& acousticModel,
                                                        const QString& languageModel,
                                                        const QString& dictionary)
{
    const QByteArray hmm = acousticModel.toLocal8Bit();
    const QByteArray lm = languageModel.toLocal8Bit();
    const QByteArray dict = dictionary.toLocal8Bit();
    // Speech ends for the voice activity detection after 150 ms of quiet (not the default 500 ms):
    // a recognition closes the part it has heard there, well inside the listener's longer wait
    // for the end of the utterance.
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                    dict.constData(), "-vad_postspeech", "15", "-logfn", "/dev/null", nullptr);
    if (!config)
        return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder)
        return nullptr;
    return std::make_unique<PocketSphinxDecoder>(decoder);
}

} // namespace plumora
