// Talking with the companion: the composer docked on its stage, a streamed reply it says and speaks, and
// a history that survives quitting at a bad moment and damage to its files.

#include "Journeys/Journey.h"
#include "Journeys/JourneySecretServiceCalls.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <X11/keysym.h>

namespace plumora::testing {
namespace {

// The composer docks at a fixed place of the stage (the overlay) unless the companion stands
// there: its bar's right edge 26 points in from the stage's right edge, its centre 50 + 66 points
// above the stage's floor. The slack covers its shadow and rounded corners.
constexpr int composerRightInset = 26;
constexpr int composerCentreAboveFloor = 50 + 66;
constexpr int dockSlack = 24;

TEST_F(Journey, AChatTurnFromTheDockedComposerIsAnsweredSpokenAndKeptAcrossARelaunch)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());

    const QRect figure = settledFigure();
    const auto composer = openComposer();
    ASSERT_TRUE(composer) << "Alt double tap did not open the composer";
    const QRect stage = overlayBounds();
    // A figure standing in the dock has the chat stand beside it instead.
    if (figure.right() < stage.right() - composerRightInset - 420) {
        EXPECT_NEAR(composer->right(), stage.right() - composerRightInset, dockSlack)
            << "the composer is not docked at the stage's right: composer " << composer->x() << ","
            << composer->y() << " " << composer->width() << "x" << composer->height() << ", stage right "
            << stage.right();
    }
    EXPECT_NEAR(composer->bottom(), stage.bottom() - composerCentreAboveFloor + composer->height() / 2,
                composer->height() / 2 + dockSlack)
        << "the composer is not docked above the stage's floor: composer bottom " << composer->bottom()
        << ", stage bottom " << stage.bottom();

    m_model->queueCompletion(ChatCompletionScript::text(
        {QStringLiteral("Hello "), QStringLiteral("there, "), QStringLiteral("friend.")}));
    ASSERT_NO_FATAL_FAILURE(listenToTheSpeaker());
    sendChatMessage(QStringLiteral("Hi Mochi"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Hello there, friend.")))
        << "the companion did not show the reply";
    EXPECT_TRUE(heardTheSynthesisedSpeech()) << "the reply was not spoken";
    ASSERT_TRUE(waitUntil([&] { return !chatChunks().isEmpty(); }, stepTimeout))
        << "the turn was not written";
    for (const QString& chunk : chatChunks()) {
        QFile file(chunk);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("Hi Mochi")) << "the history is stored in the clear";
    }

    ASSERT_NO_FATAL_FAILURE(relaunch());
    ASSERT_TRUE(waitForCompanion(launchTimeout));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Welcome back.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Still there?"));
    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout));
    const std::string sent = m_model->completionBodies().back().dump();
    EXPECT_NE(sent.find("Hi Mochi"), std::string::npos)
        << "the earlier turn did not come back from the history";
    EXPECT_NE(sent.find("Hello there, friend."), std::string::npos) << "the earlier reply did not come back";
}

// A name given in chat is the name alone: the words that carry the sentence on are not part of
// it, and the companion goes by it from the next message on.
TEST_F(Journey, ANameGivenInChatIsTheNameAloneAndTheCompanionGoesByIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Pip it is!")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("I will call you Pip from now on"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Yes?")}));
    sendChatMessage(QStringLiteral("Are you there?"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Pip is thinking...")))
        << "the companion does not go by its new name";
    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout));
    const std::string sent = m_model->completionBodies().back().dump();
    EXPECT_NE(sent.find("You are Pip, "), std::string::npos) << "the model is not told the new name";
    EXPECT_EQ(sent.find("Pip From"), std::string::npos) << "the name took the words after it";
}

// The keyring holds still while a sign-in stores its session, and the history's folder cannot be
// written when the line is sent (a file stands in its place, as on a full or read-only disk for a
// moment), so each write is still to be done when the person quits; only a quit that waits for
// both keeps them.
TEST_F(Journey, QuittingWithAChatAppendAndASecretWritePendingKeepsBoth)
{
    JourneySecretServiceCalls secretCalls(m_desktop->busAddress());
    QString monitorError;
    ASSERT_TRUE(secretCalls.listening(&monitorError)) << monitorError.toStdString();
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    ASSERT_NO_FATAL_FAILURE(quit());
    // The backend forgets the session, so the next launch asks for a sign-in.
    ASSERT_NO_FATAL_FAILURE(changeLocalBackend(
        {QStringLiteral("DELETE FROM auth_refresh_tokens"), QStringLiteral("DELETE FROM auth_sessions")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("auth"), QStringLiteral("session_ended_by_backend"), launchTimeout));
    ASSERT_TRUE(waitForCompanionGone());
    ASSERT_NO_FATAL_FAILURE(fillInEmailForm(m_account, EmailForm::signIn));
    // What start-up and the ended session stored has been answered; from now on the keyring
    // answers nothing, and a sign-in by password stores nothing before its session.
    ASSERT_TRUE(secretCalls.waitForQuiet(1500ms, stepTimeout))
        << "the program never stopped calling the keyring";
    m_desktop->pauseSecretService();
    const std::size_t beforeSignIn = secretCalls.calls().size();
    ASSERT_NO_FATAL_FAILURE(pressSignIn());
    ASSERT_TRUE(secretCalls.waitForWrite(QStringLiteral("plumora.auth.session"), beforeSignIn, stepTimeout))
        << "the sign-in did not hand its session to the keyring; it called " << [&] {
               QStringList seen;
               for (std::size_t each = beforeSignIn; each < secretCalls.calls().size(); ++each)
                   seen << secretCalls.calls()[each].member + QLatin1Char(' ') +
                               secretCalls.calls()[each].account;
               return seen.join(QStringLiteral(", ")).toStdString();
           }();
    ASSERT_NO_FATAL_FAILURE(quitWhileTheSecretServiceIsPaused(1s));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout)) << "the session written while quitting did not come back";

    const QString history = applicationSupport() + QStringLiteral("/chat-history");
    const QString setAside = history + QStringLiteral(".journey");
    ASSERT_TRUE(!QFileInfo::exists(history) || QDir().rename(history, setAside));
    {
        QFile blocker(history);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Quick answer.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Written while quitting"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    // The line and the reply each tried and failed.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto events = m_journal->events();
            return std::count_if(events.begin(), events.end(), [](const JournalEvent& event) {
                       return event.message == QStringLiteral("chat_append_local_failed");
                   }) >= 2;
        },
        stepTimeout))
        << "the turn was written although its folder could not be";
    ASSERT_TRUE(QFile::remove(history));
    ASSERT_TRUE(!QFileInfo::exists(setAside) || QDir().rename(setAside, history));
    ASSERT_TRUE(chatChunks().isEmpty());
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(chatChunks().isEmpty()) << "the pending append was lost at quit";

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Yes.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Did it stay?"));
    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout));
    const std::string sent = m_model->completionBodies().back().dump();
    EXPECT_NE(sent.find("Written while quitting"), std::string::npos)
        << "the line appended while quitting is not in the history";
    EXPECT_NE(sent.find("Quick answer."), std::string::npos)
        << "the reply appended while quitting is not in the history";
}

TEST_F(Journey, ADamagedChatChunkAndABrokenPackAreSetAsideAndTheRestLoads)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // A turn with each companion, so each has its own history.
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Mochi heard you.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Kept with Mochi"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    m_hands->tap(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(1));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "tansy"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Tansy is here")));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Tansy heard you.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Kept with Tansy"));
    // Mochi's reply is in this launch's journal too: wait for Tansy's own, or the quit below can
    // cut her reply off and leave its script queued for the next launch.
    ASSERT_TRUE(waitForEventWith(QStringLiteral("chat_stream_complete"), "companion_id", "tansy"));
    ASSERT_TRUE(waitUntil([&] { return chatChunks().size() == 2; }, stepTimeout))
        << "each companion's turn was not written";
    ASSERT_NO_FATAL_FAILURE(quit());

    // Tansy's chunk cut short, as a full disk leaves it; a drop-in pack whose manifest breaks off.
    const QStringList chunks = chatChunks();
    const auto tansyChunk = std::find_if(chunks.begin(), chunks.end(), [](const QString& path) {
        return path.contains(QStringLiteral("/tansy/"));
    });
    ASSERT_NE(tansyChunk, chunks.end());
    const QString mochiChunk = chunks.at(tansyChunk == chunks.begin() ? 1 : 0);
    {
        QFile chunk(*tansyChunk);
        ASSERT_TRUE(chunk.open(QIODevice::ReadWrite));
        ASSERT_TRUE(chunk.resize(chunk.size() / 2));
    }
    const QString brokenPack = applicationSupport() + QStringLiteral("/CompanionPacks/Broken");
    ASSERT_TRUE(QDir().mkpath(brokenPack));
    {
        QFile manifest(brokenPack + QStringLiteral("/manifest.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"id": "broken", "displayName": "Bro)");
    }

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout)) << "the program did not run on with the damage";
    // Named by its folder or its id, in the message or the metadata.
    EXPECT_TRUE(m_journal->waitFor(
        [](const JournalEvent& event) {
            const QString said = event.message + QString::fromStdString(event.metadata.dump());
            return said.contains(QStringLiteral("broken"), Qt::CaseInsensitive);
        },
        stepTimeout))
        << "the broken pack was not reported";
    EXPECT_TRUE(m_journal->waitFor(
        [](const JournalEvent& event) { return event.message.contains(QStringLiteral("quarantin")); },
        stepTimeout))
        << "the damaged chunk was not reported";
    EXPECT_TRUE(waitUntil([&] { return !quarantinedChatFiles().isEmpty(); }, stepTimeout))
        << "the damaged chunk was not set aside";
    EXPECT_TRUE(QFile::exists(mochiChunk)) << "an undamaged chunk was set aside too";

    // A damaged history never blocks sending, and the other companion's history loads.
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Still here.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("After the damage"));
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")))
        << "the damaged history blocked sending";
    m_hands->tap(XK_Escape);
    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(0));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("companion_switched"), "companion_id", "mochi"));
    ASSERT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Mochi is here")));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("I remember.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Remember?"));
    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 4; }, stepTimeout));
    EXPECT_NE(m_model->completionBodies().back().dump().find("Kept with Mochi"), std::string::npos)
        << "the undamaged history did not load";
}

} // namespace
} // namespace plumora::testing
