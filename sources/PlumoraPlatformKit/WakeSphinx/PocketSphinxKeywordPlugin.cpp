#include "PlumoraPlatformKit/WakeSphinx/PocketSphinxKeywordPlugin.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>

namespace plumora {

namespace {

const char* const spottingSearch = "wake";

class PocketSphinxKeywordSpotter final : public KeywordSpotter
{
public:
    explicit PocketSphinxKeywordSpotter(ps_decoder_t* decoder) : m_decoder(decoder) {}
    ~PocketSphinxKeywordSpotter() override { ps_free(m_decoder); }

    PocketSphinxKeywordSpotter(const PocketSphinxKeywordSpotter&) = delete;
    PocketSphinxKeywordSpotter& operator=(const PocketSphinxKeywordSpotter&) = delete;

    bool knows(const QString& word) override
    {
        char* phones = ps_lookup_word(m_decoder, word.toUtf8().constData());
        if (!phones)
            return false;
        ckd_free(phones);
        return true;
    }

    bool addWord(const QString& word, const QString& phones) override
    {
        return ps_add_word(m_decoder, word.toUtf8().constData(), phones.toUtf8().constData(), TRUE) >= 0;
    }

    bool listenFor(const QString& phrase, double threshold) override
    {
        // The search reads its threshold from the configuration when it is made.
        cmd_ln_set_float_r(ps_get_config(m_decoder), "-kws_threshold", threshold);
        if (ps_set_keyphrase(m_decoder, spottingSearch, phrase.toUtf8().constData()) < 0)
            return false;
        return ps_set_search(m_decoder, spottingSearch) >= 0;
    }

    bool startUtterance() override { return ps_start_utt(m_decoder) >= 0; }

    bool process(const std::int16_t* samples, std::size_t count) override
    {
        return ps_process_raw(m_decoder, samples, count, FALSE, FALSE) >= 0;
    }

    bool spotted() override
    {
        const char* text = ps_get_hyp(m_decoder, nullptr);
        return text && *text;
    }

    bool endUtterance() override { return ps_end_utt(m_decoder) >= 0; }

private:
    ps_decoder_t* m_decoder;
};

} // namespace

std::unique_ptr<KeywordSpotter> PocketSphinxKeywordPlugin::load(const QString& acousticModel,
                                                                const QString& dictionary)
{
    const QByteArray hmm = acousticModel.toLocal8Bit();
    const QByteArray dict = dictionary.toLocal8Bit();
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict",
                                   dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!config)
        return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    if (!decoder)
        return nullptr;
    return std::make_unique<PocketSphinxKeywordSpotter>(decoder);
}

} // namespace plumora
