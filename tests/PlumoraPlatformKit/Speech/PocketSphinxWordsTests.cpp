#include "PlumoraPlatformKit/Speech/PocketSphinxWords.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace plumora {
namespace {

TEST(ContextualSpelling, RecognisedPhrasesAreWrittenTheWayThePhraseIs)
{
    const QStringList phrases{"Fablewisp", "YouTube", "homework"};
    EXPECT_EQ(spellWithContextualPhrases("open youtube fablewisp", phrases), "open YouTube Fablewisp");
    EXPECT_EQ(spellWithContextualPhrases("my homework", phrases), "my homework");
    EXPECT_EQ(spellWithContextualPhrases("", phrases), "");
}

class ComposedPronunciation : public ::testing::Test
{
protected:
    PronunciationLookup lookup()
    {
        return [this](const QString& word) -> std::optional<QString> {
            const auto found = dictionary.find(word);
            if (found == dictionary.end())
                return std::nullopt;
            return found->second;
        };
    }
    std::map<QString, QString> dictionary{{"fable", "F EY B AH L"}, {"wisp", "W IH S P"}, {"fa", "F AA"},
                                          {"blew", "B L UW"},       {"is", "IH Z"},       {"p", "P IY"},
                                          {"x", "EH K S"},          {"code", "K OW D"}};
};

TEST_F(ComposedPronunciation, JoinsTheFewestDictionaryWords)
{
    // "fa" + "blew" + "is" + "p" spells it too, in more words.
    EXPECT_EQ(composedPronunciation("fablewisp", lookup()), QStringLiteral("F EY B AH L W IH S P"));
    EXPECT_EQ(composedPronunciation("xcode", lookup()), QStringLiteral("EH K S K OW D"));
}

TEST_F(ComposedPronunciation, WordNoSplitSpellsHasNone)
{
    EXPECT_EQ(composedPronunciation("vavad", lookup()), std::nullopt);
    EXPECT_EQ(composedPronunciation("", lookup()), std::nullopt);
}

TEST(MonoPcm16, AveragesChannelsAndClipsToFullScale)
{
    const float stereo[] = {0.5f, 0.5f, 1.0f, 2.0f, -1.0f, -3.0f};
    std::vector<std::int16_t> samples{7};
    appendMonoPcm16(AudioSampleBlock{stereo, 3, 2, 16000}, samples);
    EXPECT_EQ(samples, (std::vector<std::int16_t>{7, 16384, 32767, -32767}));
    appendMonoPcm16(AudioSampleBlock{nullptr, 3, 2, 16000}, samples);
    EXPECT_EQ(samples.size(), 4u);
}

} // namespace
} // namespace plumora
