// The voice agent on this machine, reached as the program reaches it: the "realtime-voice"
// function's address on the backend's own server, a scripted recognizer, a chat model double
// and the real espeak-ng.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"
#include "PlumoraLocalBackend/Functions/LocalFunctions.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgent.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentConversation.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

const QString adaId = QStringLiteral("7d1c2a3b-4e5f-4a6b-9c7d-8e9f0a1b2c3d");

// `milliseconds` of a loud tone (speech to the detector) or of silence, as 16 kHz PCM.
QByteArray pcm(int milliseconds, bool loud)
{
    const int frames = milliseconds * 16;
    QByteArray bytes(frames * 2, '\0');
    auto* samples = reinterpret_cast<std::int16_t*>(bytes.data());
    for (int i = 0; i < frames && loud; ++i)
        samples[i] = std::int16_t(12000 * std::sin(2 * 3.14159265 * 220 * i / 16000.0));
    return bytes;
}

class LocalVoiceAgentTest : public ::testing::Test
{
protected:
    void start(bool withModel = true)
    {
        LocalBackendOptions options;
        options.apiKey = "install-key";
        options.jwtSecret = QByteArray(64, 's');
        options.chatModel.discoveryUrls = {};
        if (withModel) {
            options.chatModel.baseUrl = model.v1Url();
            options.chatModel.model = QStringLiteral("test-model");
        }
        options.speechRecognition = &recognition;
        backend = std::make_unique<LocalBackend>(std::move(options), clock, network);
        server = std::make_unique<LocalBackendServer>(*backend);
        ASSERT_TRUE(server->start());
    }

    QUrl signedAddress()
    {
        LocalRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/functions/v1/realtime-voice");
        request.headers = {{"Content-Type", "application/json"},
                           {"Host", QStringLiteral("127.0.0.1:%1").arg(server->port()).toLatin1()}};
        request.body = R"({"companion_id":"mochi","intent":"start_session","is_onboarding":false})";
        LocalCaller caller;
        caller.userId = adaId;
        const LocalReply reply = waitForTaskResult(backend->functions().handle(std::move(request), caller));
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return QUrl(QString::fromStdString(parseJson(reply.body).at("signed_url").get<std::string>()));
    }

    struct Client
    {
        QWebSocket socket;
        std::vector<Json> frames;
        bool closed = false;
        int closeCode = 0;

        std::vector<Json> ofType(const char* type) const
        {
            std::vector<Json> found;
            for (const Json& frame : frames)
                if (frame.value("type", std::string()) == type)
                    found.push_back(frame);
            return found;
        }
    };

    std::unique_ptr<Client> connect(const QUrl& address)
    {
        auto client = std::make_unique<Client>();
        Client* raw = client.get();
        QObject::connect(&raw->socket, &QWebSocket::textMessageReceived,
                         [raw](const QString& text) { raw->frames.push_back(parseJson(text.toUtf8())); });
        QObject::connect(&raw->socket, &QWebSocket::disconnected, [raw] {
            raw->closed = true;
            raw->closeCode = raw->socket.closeCode();
        });
        raw->socket.open(address);
        return client;
    }

    std::unique_ptr<Client> conversation(const Json& initiation = Json{
                                             {"type", "conversation_initiation_client_data"}})
    {
        auto client = connect(signedAddress());
        EXPECT_TRUE(waitUntil([&] { return client->socket.state() == QAbstractSocket::ConnectedState; }));
        client->socket.sendTextMessage(QString::fromStdString(initiation.dump()));
        EXPECT_TRUE(waitUntil([&] { return !client->ofType("conversation_initiation_metadata").empty(); }));
        return client;
    }

    void say(Client& client, const QByteArray& audio)
    {
        // The client's 10 ms blocks.
        for (qsizetype offset = 0; offset < audio.size(); offset += 320)
            client.socket.sendTextMessage(QString::fromStdString(
                Json{{"user_audio_chunk", audio.mid(offset, 320).toBase64().toStdString()}}.dump()));
    }

    // Speaks an utterance and lets the recognizer hear `text` in it.
    void speakAndRecognize(Client& client, const QString& text)
    {
        const int before = recognition.tasksStarted();
        say(client, pcm(600, true) + pcm(900, false));
        ASSERT_TRUE(waitUntil([&] {
            return recognition.tasksStarted() == before + 1 && recognition.latestTask()->finishRequested();
        }));
        recognition.latestTask()->recognize(text);
        recognition.latestTask()->end(true);
    }

    VirtualClock clock;
    QNetworkAccessManager network;
    SimSpeechRecognitionEngine recognition;
    OpenAiCompatibleModelDouble model;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
};

TEST_F(LocalVoiceAgentTest, AnUtteranceIsTranscribedAnsweredAndSpokenWithMatchingTimings)
{
    start();
    model.queueCompletion(ChatCompletionScript::text(
        {QStringLiteral("Hello Ada."), QStringLiteral(" Nice to"), QStringLiteral(" hear you!")}));
    auto client = conversation(
        Json{{"type", "conversation_initiation_client_data"},
             {"conversation_config_override",
              {{"agent", {{"prompt", {{"prompt", "You are Mochi, talking to {{user_name}}."}}}}}}},
             {"dynamic_variables", {{"user_name", "Ada"}}}});
    EXPECT_EQ(client->ofType("conversation_initiation_metadata")
                  .front()
                  .at("conversation_initiation_metadata_event")
                  .at("agent_output_audio_format"),
              "pcm_22050");

    speakAndRecognize(*client, QStringLiteral("hello mochi"));
    ASSERT_TRUE(waitUntil([&] { return client->ofType("audio").size() >= 2; }, std::chrono::seconds(20)));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));

    ASSERT_EQ(client->ofType("user_transcript").size(), 1u);
    EXPECT_EQ(client->ofType("user_transcript")[0].at("user_transcription_event").at("user_transcript"),
              "hello mochi");
    ASSERT_EQ(client->ofType("agent_response").size(), 1u);
    EXPECT_EQ(client->ofType("agent_response")[0].at("agent_response_event").at("agent_response"),
              "Hello Ada. Nice to hear you!");

    QStringList spoken;
    for (const Json& frame : client->ofType("audio")) {
        const Json& event = frame.at("audio_event");
        EXPECT_FALSE(QByteArray::fromBase64(QByteArray::fromStdString(event.at("audio_base_64"))).isEmpty());
        EXPECT_LE(frame.dump().size(), std::size_t(LocalVoiceAgentConversation::maxFrameBytes));
        if (!event.contains("alignment"))
            continue;
        const Json& alignment = event.at("alignment");
        ASSERT_EQ(alignment.at("chars").size(), alignment.at("char_start_times_ms").size());
        ASSERT_EQ(alignment.at("chars").size(), alignment.at("char_durations_ms").size());
        QString text;
        for (const Json& character : alignment.at("chars"))
            text += QString::fromStdString(character.get<std::string>());
        spoken << text;
    }
    EXPECT_EQ(spoken, (QStringList{QStringLiteral("Hello Ada."), QStringLiteral("Nice to hear you!")}));

    const std::vector<Json> asked = model.completionBodies();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].at("messages").front(),
              (Json{{"role", "system"}, {"content", "You are Mochi, talking to Ada."}}));
    EXPECT_EQ(asked[0].at("messages").back(), (Json{{"role", "user"}, {"content", "hello mochi"}}));
    EXPECT_EQ(asked[0].at("stream"), true);
}

// What the client tells of its surroundings mid-conversation goes with the prompt from then on,
// and is not answered by itself.
TEST_F(LocalVoiceAgentTest, AContextualUpdateFollowsThePromptInTheNextAnswers)
{
    start();
    model.queueCompletion(ChatCompletionScript::text({QStringLiteral("I just woke up.")}));
    auto client = conversation(
        Json{{"type", "conversation_initiation_client_data"},
             {"conversation_config_override", {{"agent", {{"prompt", {{"prompt", "You are Zuva."}}}}}}}});
    for (const char* update : {"Zuva curled up for a nap.", "Zuva is awake now."})
        client->socket.sendTextMessage(
            QString::fromStdString(Json{{"type", "contextual_update"}, {"text", update}}.dump()));

    speakAndRecognize(*client, QStringLiteral("what are you doing"));
    ASSERT_TRUE(
        waitUntil([&] { return !client->ofType("agent_response").empty(); }, std::chrono::seconds(20)));
    const std::vector<Json> asked = model.completionBodies();
    ASSERT_EQ(asked.size(), 1u) << "an update was answered by itself";
    EXPECT_EQ(asked[0].at("messages").front(),
              (Json{{"role", "system"},
                    {"content", "You are Zuva.\n\nZuva curled up for a nap.\n\nZuva is awake now."}}));
}

// The recognizer hears the utterance while it is spoken, and is asked for its result once the
// ending silence has passed.
TEST_F(LocalVoiceAgentTest, TheRecognizerHearsTheUtteranceWhileItIsSpoken)
{
    start();
    auto client = conversation();
    const int warmed = recognition.tasksStarted();
    say(*client, pcm(600, true));
    ASSERT_TRUE(waitUntil([&] {
        return recognition.tasksStarted() == warmed + 1 &&
               recognition.latestTask()->request()->framesReceived() >= 600 * 16;
    }));
    EXPECT_FALSE(recognition.latestTask()->finishRequested()) << "the person is still speaking";
    say(*client, pcm(int(LocalUtteranceDetector::endingSilence.count()), false));
    ASSERT_TRUE(waitUntil([&] { return recognition.latestTask()->finishRequested(); }));
    EXPECT_EQ(recognition.tasksStarted(), warmed + 1);
}

TEST_F(LocalVoiceAgentTest, SpeechOverTheAgentInterruptsItOnce)
{
    start();
    model.queueCompletion(ChatCompletionScript::text({QStringLiteral(
        "This is a long answer that takes a while to say. It goes on and on. And on a little more.")}));
    auto client = conversation();
    speakAndRecognize(*client, QStringLiteral("tell me something"));
    ASSERT_TRUE(waitUntil([&] { return !client->ofType("audio").empty(); }, std::chrono::seconds(20)));
    say(*client, pcm(300, true));
    ASSERT_TRUE(waitUntil([&] { return !client->ofType("interruption").empty(); }));
    say(*client, pcm(300, true));
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(client->ofType("interruption").size(), 1u);
}

// The texts of the audio frames that carry timings, in order, and where the agent's whole
// answer came among them (its count of such frames before it), if it came.
struct SpokenOrder
{
    QStringList parts;
    std::optional<std::size_t> answerAfter;
};

SpokenOrder spokenOrderOf(const std::vector<Json>& frames)
{
    SpokenOrder order;
    for (const Json& frame : frames) {
        const std::string type = frame.value("type", std::string());
        if (type == "agent_response" && !order.answerAfter)
            order.answerAfter = std::size_t(order.parts.size());
        if (type != "audio" || !frame.at("audio_event").contains("alignment"))
            continue;
        QString text;
        for (const Json& character : frame.at("audio_event").at("alignment").at("chars"))
            text += QString::fromStdString(character.get<std::string>());
        order.parts << text;
    }
    return order;
}

// The first sentence is heard while the model still makes the rest; the whole answer comes
// once the model has ended it, before the audio of its last sentence.
TEST_F(LocalVoiceAgentTest, TheFirstSentenceIsSpokenWhileTheModelMakesTheRest)
{
    start();
    // The rest is held back far longer than the first sentence takes to be spoken.
    model.queueCompletion(
        ChatCompletionScript::text({QStringLiteral("Sure, I can help."), QStringLiteral(" Tell"),
                                    QStringLiteral(" me more. What"), QStringLiteral(" is it?")})
            .pauseBefore(2, std::chrono::seconds(4)));
    auto client = conversation();
    speakAndRecognize(*client, QStringLiteral("can you help me"));
    ASSERT_TRUE(waitUntil([&] { return !client->ofType("audio").empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(spokenOrderOf(client->frames).parts, QStringList{QStringLiteral("Sure, I can help.")});
    EXPECT_TRUE(client->ofType("agent_response").empty()) << "the model has not ended its answer";

    ASSERT_TRUE(
        waitUntil([&] { return spokenOrderOf(client->frames).parts.size() == 3; }, std::chrono::seconds(20)));
    const SpokenOrder order = spokenOrderOf(client->frames);
    EXPECT_EQ(order.parts, (QStringList{QStringLiteral("Sure, I can help."), QStringLiteral("Tell me more."),
                                        QStringLiteral("What is it?")}));
    ASSERT_EQ(client->ofType("agent_response").size(), 1u);
    EXPECT_EQ(client->ofType("agent_response")[0].at("agent_response_event").at("agent_response"),
              "Sure, I can help. Tell me more. What is it?");
    ASSERT_TRUE(order.answerAfter);
    EXPECT_LE(*order.answerAfter, 2u) << "the whole answer came after the last sentence's audio";
    EXPECT_GE(*order.answerAfter, 1u);
}

// Speech over an answer still being made stops it: the model's request is dropped, no sentence
// of it not yet spoken is sent, and the next answer's history holds none of it.
TEST_F(LocalVoiceAgentTest, SpeechOverAnAnswerStillBeingMadeStopsItAndItsRest)
{
    start();
    // The first sentence is complete with the space that opens the next; the rest is held back.
    model.queueCompletion(
        ChatCompletionScript::text({QStringLiteral("This is the first sentence."), QStringLiteral(" And"),
                                    QStringLiteral(" here it ends.")})
            .pauseBefore(2, std::chrono::seconds(30)));
    model.queueCompletion(ChatCompletionScript::text({QStringLiteral("Okay.")}));
    auto client = conversation();
    speakAndRecognize(*client, QStringLiteral("tell me a story"));
    ASSERT_TRUE(waitUntil([&] { return !client->ofType("audio").empty(); }, std::chrono::seconds(20)));
    const int closedBefore = model.closedConnections();

    speakAndRecognize(*client, QStringLiteral("stop please"));
    ASSERT_TRUE(
        waitUntil([&] { return !client->ofType("agent_response").empty(); }, std::chrono::seconds(20)));
    EXPECT_GT(model.closedConnections(), closedBefore) << "the dropped answer's request is still open";
    ASSERT_EQ(client->ofType("interruption").size(), 1u);
    EXPECT_EQ(client->ofType("agent_response")[0].at("agent_response_event").at("agent_response"), "Okay.");
    ASSERT_TRUE(
        waitUntil([&] { return spokenOrderOf(client->frames).parts.size() == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(spokenOrderOf(client->frames).parts,
              (QStringList{QStringLiteral("This is the first sentence."), QStringLiteral("Okay.")}));

    const std::vector<Json> asked = model.completionBodies();
    ASSERT_EQ(asked.size(), 2u);
    for (const Json& message : asked[1].at("messages"))
        EXPECT_NE(message.at("role"), "assistant") << message.dump();
}

TEST_F(LocalVoiceAgentTest, WithoutAModelTheAgentSpeaksTheChatsSentence)
{
    start(false);
    auto client = conversation();
    speakAndRecognize(*client, QStringLiteral("are you there"));
    ASSERT_TRUE(
        waitUntil([&] { return !client->ofType("agent_response").empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(client->ofType("agent_response")[0].at("agent_response_event").at("agent_response"),
              LocalChatStreamFrames::noModelSentence().toStdString());
    EXPECT_TRUE(waitUntil([&] { return !client->ofType("audio").empty(); }, std::chrono::seconds(20)));
}

TEST_F(LocalVoiceAgentTest, ASpentExpiredOrMissingTokenIsRefused)
{
    start();
    const QUrl address = signedAddress();
    auto first = connect(address);
    ASSERT_TRUE(waitUntil([&] { return first->socket.state() == QAbstractSocket::ConnectedState; }));
    auto again = connect(address);
    ASSERT_TRUE(waitUntil([&] { return again->closed; }));
    EXPECT_EQ(again->closeCode, QWebSocketProtocol::CloseCodePolicyViolated) << "a token is spent once";

    const QUrl later = signedAddress();
    clock.advance(std::chrono::seconds(601));
    auto expired = connect(later);
    ASSERT_TRUE(waitUntil([&] { return expired->closed; }));
    EXPECT_EQ(expired->closeCode, QWebSocketProtocol::CloseCodePolicyViolated);

    QUrl without = later;
    without.setQuery(QString());
    auto bare = connect(without);
    ASSERT_TRUE(waitUntil([&] { return bare->closed; }));
    EXPECT_EQ(bare->closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_FALSE(first->closed);
}

TEST_F(LocalVoiceAgentTest, TheBackendStoppingClosesAConversationGoingAway)
{
    start();
    auto client = conversation();
    server.reset();
    backend.reset();
    ASSERT_TRUE(waitUntil([&] { return client->closed; }));
    EXPECT_EQ(client->closeCode, QWebSocketProtocol::CloseCodeGoingAway);
}

TEST_F(LocalVoiceAgentTest, WithoutASpeechModelNoConversationStarts)
{
    recognition.setAvailable(false);
    start();
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/realtime-voice");
    request.headers = {{"Content-Type", "application/json"}, {"Host", "127.0.0.1:5000"}};
    request.body = R"({"companion_id":"mochi","intent":"start_session","is_onboarding":false})";
    LocalCaller caller;
    caller.userId = adaId;
    const LocalReply reply = waitForTaskResult(backend->functions().handle(std::move(request), caller));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(parseJson(reply.body).at("code"), "provider_unavailable");
}

std::vector<LocalUtteranceDetector::Piece> feedDetector(LocalUtteranceDetector& detector,
                                                        const QByteArray& audio)
{
    return detector.feed(reinterpret_cast<const std::int16_t*>(audio.constData()),
                         std::size_t(audio.size() / 2));
}

// The utterance's audio comes out as it is heard; a pause as long as those inside a sentence
// keeps it open, the ending silence closes it.
TEST(LocalUtteranceDetectorTest, AnUtteranceIsHandedOnAsItIsHeardAndEndsAfterTheEndingSilence)
{
    LocalUtteranceDetector detector;
    EXPECT_TRUE(feedDetector(detector, pcm(300, false)).empty()) << "quiet before speech is no utterance";
    const auto opened = feedDetector(detector, pcm(500, true));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts);
    EXPECT_FALSE(opened[0].ends);
    EXPECT_EQ(opened[0].samples.size(), std::size_t((200 + 500) * 16)) << "the lead-in and the speech";

    const auto paused = feedDetector(detector, pcm(340, false));
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_FALSE(paused[0].starts);
    EXPECT_FALSE(paused[0].ends) << "a pause inside a sentence is not its end";
    feedDetector(detector, pcm(500, true));

    const int ending = int(LocalUtteranceDetector::endingSilence.count());
    const auto ended = feedDetector(detector, pcm(ending + 500, false));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(ended[0].ends);
    EXPECT_EQ(ended[0].samples.size(), std::size_t(ending * 16)) << "the quiet after the end is not kept";
    EXPECT_FALSE(detector.inUtterance());
}

// One feed may close an utterance and open the next; an utterance that runs on is cut at 30 s.
TEST(LocalUtteranceDetectorTest, AFeedCanEndOneUtteranceAndStartTheNextAndALongOneIsCut)
{
    LocalUtteranceDetector detector;
    feedDetector(detector, pcm(400, true));
    const int ending = int(LocalUtteranceDetector::endingSilence.count());
    const auto both = feedDetector(detector, pcm(ending, false) + pcm(100, true));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(both[0].ends);
    EXPECT_TRUE(both[1].starts);
    EXPECT_EQ(both[1].samples.size(), std::size_t((200 + 100) * 16))
        << "the lead-in is the quiet just before";

    std::size_t heard = both[1].samples.size();
    bool cut = false;
    for (int second = 0; second < 31 && !cut; ++second)
        for (const auto& piece : feedDetector(detector, pcm(1000, true))) {
            heard += piece.samples.size();
            cut = cut || piece.ends;
        }
    EXPECT_TRUE(cut);
    EXPECT_GE(heard, std::size_t(30 * 16000));
}

TEST(LocalVoiceAgentText, AnswersAreSpokenInSentencesAndLongOnesInParts)
{
    EXPECT_EQ(LocalVoiceAgentConversation::spokenParts(QStringLiteral("Hi there!  How are you? Fine.")),
              (std::vector<QString>{QStringLiteral("Hi there!"), QStringLiteral("How are you?"),
                                    QStringLiteral("Fine.")}));
    const QString longSentence = QString(QStringLiteral("word ")).repeated(100).trimmed();
    const auto parts = LocalVoiceAgentConversation::spokenParts(longSentence);
    ASSERT_EQ(parts.size(), 3u);
    for (const QString& part : parts)
        EXPECT_LE(part.size(), LocalVoiceAgentConversation::longestSpokenPart);
    EXPECT_EQ(parts.front().split(QLatin1Char(' ')).size() + parts[1].split(QLatin1Char(' ')).size() +
                  parts.back().split(QLatin1Char(' ')).size(),
              100);
}

} // namespace
} // namespace plumora::testing
