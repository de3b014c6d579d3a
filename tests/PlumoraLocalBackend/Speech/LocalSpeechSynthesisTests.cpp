#include "LocalSpeechFunctionFixture.h"

#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraPlatformKit/Speech/AudioBytesProbe.h"

#include "TestSupport/UnusableModules.h"

#include <QTemporaryDir>
#include <QtEndian>

using namespace plumora;
using namespace plumora::testing;

namespace {

using Kind = ElevenLabsSpeechRequestKind;
using ServiceError = ElevenLabsSpeechServiceError;

// Seconds of sound in a mono 16-bit WAV file, from its header and the size of its data.
double waveSeconds(const QByteArray& wave)
{
    const auto rate = qFromLittleEndian<std::uint32_t>(wave.constData() + 24);
    return double(wave.size() - 44) / 2.0 / rate;
}

class LocalSpeechSynthesis : public LocalSpeechFunctionTest
{
};

TEST_F(LocalSpeechSynthesis, ATimedLineIsReadByTheClientAndTimesEveryCharacterInOrder)
{
    const QString text = QStringLiteral("Hello there, little friend. Grüße!");
    auto function = makeFunction();
    const LocalReply reply = answer(*function, clientBody(text));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(reply.header("Content-Type"), "application/json");

    const ElevenLabsTimedSpeech speech = ElevenLabsSpeechRequests::decodeTimedSpeechResponse(reply.body);
    ASSERT_TRUE(speech.audioData.startsWith("RIFF"));
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(speech.audioData.constData() + 24), 22050u);
    EXPECT_NO_THROW(probeAudioBytes(speech.audioData));
    const double duration = waveSeconds(speech.audioData);
    EXPECT_GT(duration, 1.0);
    EXPECT_LT(duration, 8.0);

    ASSERT_TRUE(speech.alignment && speech.alignment->isValid());
    ASSERT_TRUE(speech.normalizedAlignment && speech.normalizedAlignment->isValid());
    const CompanionTimedTextAlignment& alignment = *speech.alignment;
    EXPECT_EQ(alignment.text(), text);
    const std::vector<double>& starts = alignment.characterStartTimesSeconds;
    const std::vector<double>& ends = alignment.characterEndTimesSeconds;
    EXPECT_EQ(starts.front(), 0.0);
    EXPECT_LE(ends.back(), duration + 1e-9);
    for (std::size_t index = 0; index < starts.size(); ++index) {
        EXPECT_LE(starts[index], ends[index]) << "character " << index;
        if (index + 1 < starts.size()) {
            EXPECT_LE(ends[index], starts[index + 1]) << "character " << index;
        }
        // Every letter is spoken for a while; only spaces and punctuation may take no time.
        if (alignment.characters[index].at(0).isLetter()) {
            EXPECT_GT(ends[index], starts[index]) << "character " << index;
        }
    }
    // The last word is said well after the first.
    EXPECT_GT(starts[text.indexOf(u'G')], ends[text.indexOf(u'o')] + 0.5);
}

TEST_F(LocalSpeechSynthesis, AnAudioRequestAnswersTheWaveFileAlone)
{
    auto function = makeFunction();
    const LocalReply reply = answer(*function, clientBody(QStringLiteral("Good morning."), Kind::audio));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "audio/wav");
    EXPECT_TRUE(reply.body.startsWith("RIFF"));
    EXPECT_NO_THROW(probeAudioBytes(reply.body));
    EXPECT_GT(waveSeconds(reply.body), 0.3);
}

TEST(LocalEspeakVoices, AnUnknownVoiceSpeaksEnglishUnlessALaterCandidateNamesOne)
{
    const LocalEspeakSynthesizer synthesizer;
    const QString text = QStringLiteral("Hallo.");
    const QString english = synthesizer.synthesize(text, {QStringLiteral("en")}).voiceName;
    ASSERT_FALSE(english.isEmpty());
    for (const char* unknown : {"21m00Tcm4TlvDq8ikWAM", "../../../../etc/passwd", "en/../../x", ""}) {
        const LocalSynthesizedSpeech speech = synthesizer.synthesize(text, {QString::fromLatin1(unknown)});
        EXPECT_EQ(speech.voiceName, english) << unknown;
        EXPECT_FALSE(speech.samples.empty()) << unknown;
    }
    const QString german =
        synthesizer.synthesize(text, {QStringLiteral("21m00Tcm4TlvDq8ikWAM"), QStringLiteral("de")})
            .voiceName;
    EXPECT_NE(german, english);
    EXPECT_FALSE(german.isEmpty());
}

TEST_F(LocalSpeechSynthesis, RequestsAtOnceOnOneFunctionAndOnTwoEachAnswerTheirOwnText)
{
    // Two functions stand for two backends in one process, which share the one engine.
    auto first = makeFunction();
    auto second = makeFunction();
    const std::vector<QString> texts{QStringLiteral("One two three."), QStringLiteral("Four five."),
                                     QStringLiteral("Six seven eight nine ten.")};
    std::vector<QCoro::Task<LocalReply>> started;
    started.push_back(start(*first, clientBody(texts[0])));
    started.push_back(start(*first, clientBody(texts[1])));
    started.push_back(start(*second, clientBody(texts[2])));
    for (std::size_t index = 0; index < started.size(); ++index) {
        const LocalReply reply = waitForTaskResult(std::move(started[index]));
        ASSERT_EQ(reply.status, 200) << index;
        const ElevenLabsTimedSpeech speech = ElevenLabsSpeechRequests::decodeTimedSpeechResponse(reply.body);
        EXPECT_EQ(speech.alignment->text(), texts[index]);
        EXPECT_NEAR(speech.alignment->characterEndTimesSeconds.back(), waveSeconds(speech.audioData), 0.5);
    }
}

TEST_F(LocalSpeechSynthesis, MissingVoiceDataAnswersUnavailableAndTheEngineRecovers)
{
    QTemporaryDir empty;
    auto broken = makeFunction({.vendorBaseUrl = {}, .vendorApiKey = {}, .espeakDataPath = empty.path()});
    const LocalReply reply = answer(*broken, clientBody(QStringLiteral("Hello.")));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(parseJson(reply.body).at("error"), Json("speech synthesis is unavailable on this machine"));

    auto working = makeFunction();
    EXPECT_EQ(answer(*working, clientBody(QStringLiteral("Hello."))).status, 200);
}

// Without a usable speech module every synthesis says espeak-ng cannot start and why, never a
// silent answer or a crash, and a synthesizer with the module speaks after it.
TEST(LocalEspeakWithoutItsModule, EverySynthesisIsUnavailableAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const UnusableModule& module : unusableModules(QStringLiteral("speech-espeak.so"))) {
        SCOPED_TRACE(module.says);
        const LocalEspeakSynthesizer synthesizer({}, module.place(folder.path()));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                synthesizer.synthesize(QStringLiteral("Hello."), {});
                ADD_FAILURE() << "spoke without its module";
            } catch (const LocalSpeechUnavailable& unavailable) {
                const std::string why = unavailable.what();
                EXPECT_EQ(why.rfind("espeak-ng could not start: The speech synthesis module", 0), 0u) << why;
                EXPECT_NE(why.find(module.says), std::string::npos) << why;
            }
        }
    }
    EXPECT_FALSE(LocalEspeakSynthesizer().synthesize(QStringLiteral("Hello."), {}).samples.empty());
}

struct RefusalCase
{
    const char* name;
    bool signedIn;
    QByteArray method;
    QByteArray body;
    int status;
};

class LocalSpeechRefusals : public LocalSpeechFunctionTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(LocalSpeechRefusals, AnswerTheClientsErrorFormWithoutSpeaking)
{
    const RefusalCase& row = GetParam();
    auto function = makeFunction();
    LocalCaller caller = row.signedIn ? signedIn : LocalCaller{};
    const LocalReply reply = waitForTaskResult(function->handle(request(row.body, row.method), caller));
    EXPECT_EQ(reply.status, row.status);
    EXPECT_TRUE(parseJson(reply.body).contains("error")) << reply.body.toStdString();
    const ServiceError seen = ElevenLabsSpeechRequests::aiTTSFailure(reply.status, reply.body);
    EXPECT_EQ(seen.errorCase(), row.status == 401 ? ServiceError::Case::missingAuthenticatedSession
                                                  : ServiceError::Case::requestFailed);
}

QByteArray bodyText(const Json& body)
{
    return QByteArray::fromStdString(body.dump());
}

QByteArray withMember(const char* key, Json value)
{
    Json body = Json{{"text", "Hello"}, {"voice_id", "v"}, {"request_kind", "timed"}};
    body[key] = std::move(value);
    return bodyText(body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalSpeechRefusals,
    ::testing::Values(RefusalCase{"notJson", true, "POST", "Hello", 400},
                      RefusalCase{"notAnObject", true, "POST", "[1]", 400},
                      RefusalCase{"emptyText", true, "POST", withMember("text", ""), 400},
                      RefusalCase{"blankText", true, "POST", withMember("text", " \n\t"), 400},
                      RefusalCase{"textNotAString", true, "POST", withMember("text", 5), 400},
                      RefusalCase{
                          "textOverTheBound", true, "POST",
                          withMember("text", std::string(LocalSpeechFunction::maxTextLength + 1, 'a')), 400},
                      RefusalCase{"noVoice", true, "POST", withMember("voice_id", nullptr), 400},
                      RefusalCase{"unknownKind", true, "POST", withMember("request_kind", "video"), 400},
                      RefusalCase{"getInsteadOfPost", true, "GET", {}, 405}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
