// Reminders the person scheduled, signed up on an earlier launch: one due while the program was
// closed is said by the companion within the tick after the next start, and leaves the file once
// said; a repeating one is listed in Settings, whose Delete removes it. Asked for a motivational
// note, the companion holds up the day's note on a paper card beside it and reads it aloud; the
// card goes a few seconds after, or at once on a click.

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QUuid>

#include <algorithm>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

// A start-up, the first 30-second tick and the reply, on a loaded machine.
constexpr std::chrono::milliseconds reminderTimeout = 55s;
// The reminders' scheduling pass, which the journeys jump the program's clock through.
constexpr std::chrono::milliseconds reminderTick = 30s;
// The settings tab among Home, Daily Quests, Inventory and Settings; on its page, from the panel's
// top-left corner, the Reminders header (below the closed user, permissions and notifications
// sections), and, with Reminders the one open section, its one row's texts and the row's Delete.
constexpr int settingsTab = 4;
constexpr QPoint remindersHeaderFromTop(100, 338);
constexpr QRect reminderRowTexts(70, 400, 220, 44);
constexpr QPoint reminderDeleteFromTop(376, 410);

class ReminderJourney : public Journey
{
protected:
    QString remindersFile() const { return applicationSupport() + QStringLiteral("/job-reminders.json"); }
    static std::string utc(const QDateTime& time)
    {
        return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString() + "Z";
    }
    void writeReminders(const std::string& user, Json reminders) const
    {
        Json file = Json::object();
        file[user] = std::move(reminders);
        QDir().mkpath(applicationSupport());
        QFile out(remindersFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(file.dump(2)));
    }
    // The panel's pixels in `area`, given from its top-left corner.
    QImage panelArea(QRect area)
    {
        const auto open = panel();
        return open ? m_screen->grab(area.translated(open->geometry.topLeft())) : QImage();
    }
    // Words are drawn there: enough pixels far from the colour the area starts with.
    bool inked(QRect area)
    {
        const QImage image = panelArea(area);
        if (image.isNull())
            return false;
        const QRgb ground = image.pixel(0, 0);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb each = image.pixel(x, y);
                ink += std::abs(qRed(each) - qRed(ground)) + std::abs(qGreen(each) - qGreen(ground)) +
                           std::abs(qBlue(each) - qBlue(ground)) >
                       90;
            }
        return ink >= 12;
    }
    Json readReminders() const
    {
        QFile in(remindersFile());
        if (!in.open(QIODevice::ReadOnly))
            return Json();
        return Json::parse(in.readAll().toStdString(), nullptr, false);
    }
    // The user's list in the file; null while the file or the entry is missing.
    Json storedList(const std::string& user) const
    {
        const Json file = readReminders();
        return file.is_object() && file.contains(user) ? file[user] : Json();
    }
};

TEST_F(ReminderJourney, AReminderDueWhileClosedIsSaidAfterTheNextStartAndLeavesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnAnEarlierLaunch());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Json reminder = Json::object();
    reminder["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    reminder["prompt"] = "water the basil";
    reminder["createdAt"] = utc(now.addSecs(-600));
    reminder["fireAt"] = utc(now.addSecs(-5));
    reminder["nextFireAt"] = utc(now.addSecs(-5));
    ASSERT_NO_FATAL_FAILURE(writeReminders(user, Json::array({reminder})));

    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Psst, the basil is thirsty!")}));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(listenToTheSpeaker());
    ASSERT_TRUE(waitForCompanion(launchTimeout));
    // The program's 30-second ticks come at once on its clock, until one starts the reminder's turn.
    ASSERT_TRUE(waitJumpingTheClock(
        [&] {
            const std::vector<Json> bodies = m_model->completionBodies();
            return std::any_of(bodies.begin(), bodies.end(), [](const Json& body) {
                return body.dump().find("water the basil") != std::string::npos;
            });
        },
        reminderTick, reminderTimeout))
        << "no tick started the reminder's turn";
    ASSERT_TRUE(
        waitForEvent(QStringLiteral("proactivity"), QStringLiteral("job_reminder_sent"), reminderTimeout))
        << "the companion did not say the reminder";
    EXPECT_TRUE(heardTheSynthesisedSpeech()) << "the reminder's line was not spoken";

    ASSERT_FALSE(m_model->completionBodies().empty());
    const Json body = m_model->completionBodies().back();
    EXPECT_FALSE(body.contains("tools")) << "a reminder's turn declares no tools";
    EXPECT_NE(body.dump().find("\\\"water the basil\\\""), std::string::npos)
        << "the reminder's text was not sent between its quotes";
    EXPECT_EQ(storedList(user), Json::array()) << "the one-shot reminder is still in the file";
    ASSERT_TRUE(waitUntil([&] { return !chatChunks().isEmpty(); }, stepTimeout))
        << "the line was not kept in the chat";
}

// No chat model on this computer: nothing listens where the program is told to find one.
class ReminderWithoutAChatModelJourney : public ReminderJourney
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const quint16 port = server.serverPort();
        server.close();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_CHAT_MODEL_URL"),
                           QStringLiteral("http://127.0.0.1:%1/v1").arg(port));
        return environment;
    }
};

// The companion cannot say what nobody answered: the reminder stays in the file for its retry
// five minutes on, and nothing is said in its place.
TEST_F(ReminderWithoutAChatModelJourney, ADueReminderIsKeptForItsRetryAndNothingIsSaid)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Json reminder = Json::object();
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    reminder["id"] = id;
    reminder["prompt"] = "water the basil";
    reminder["createdAt"] = utc(now.addSecs(-600));
    reminder["fireAt"] = utc(now.addSecs(-5));
    reminder["nextFireAt"] = utc(now.addSecs(-5));
    ASSERT_NO_FATAL_FAILURE(writeReminders(user, Json::array({reminder})));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout));
    ASSERT_TRUE(waitJumpingTheClock(
        [&] {
            return waitForEvent(QStringLiteral("proactivity"), QStringLiteral("job_reminder_skipped_error"),
                                0ms)
                .has_value();
        },
        reminderTick, reminderTimeout))
        << "the reminder's turn did not fail";
    EXPECT_FALSE(launchJournalHas(QStringLiteral("proactivity"), QStringLiteral("job_reminder_sent")))
        << "the failure was said as the reminder";
    const Json kept = storedList(user);
    ASSERT_TRUE(kept.is_array() && kept.size() == 1u) << "the reminder left the file: " << kept.dump();
    EXPECT_EQ(kept[0].value("id", std::string()), id);
    const QDateTime retry = QDateTime::fromString(
        QString::fromStdString(kept[0].value("nextFireAt", std::string())), Qt::ISODate);
    EXPECT_GT(now.secsTo(retry), 240) << "no retry five minutes on: " << kept.dump();
    EXPECT_TRUE(chatChunks().isEmpty()) << "a line was kept in the chat";
}

TEST_F(ReminderJourney, SettingsListsARepeatingReminderAndItsDeleteRemovesIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnAnEarlierLaunch());
    const std::string user = accountUserKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Json reminder = Json::object();
    reminder["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    reminder["prompt"] = "stand up and stretch";
    reminder["repeatEveryMinutes"] = 30;
    reminder["createdAt"] = utc(now);
    reminder["nextFireAt"] = utc(now.addSecs(1800));
    ASSERT_NO_FATAL_FAILURE(writeReminders(user, Json::array({reminder})));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion(launchTimeout));
    ASSERT_TRUE(openPanelOnTab(settingsTab)) << "no settings tab";
    ASSERT_NO_FATAL_FAILURE(closeTheSettingsUserSection());
    ASSERT_NO_FATAL_FAILURE(openSettingsSection(remindersHeaderFromTop));
    ASSERT_TRUE(waitUntil([&] { return inked(reminderRowTexts); }, stepTimeout)) << "no reminder row";
    screenshot(QStringLiteral("settings-reminders"));
    const QImage listed = panelArea(reminderRowTexts);

    clickInPanel(reminderDeleteFromTop);
    ASSERT_TRUE(waitUntil([&] { return storedList(user) == Json::array(); }, stepTimeout))
        << "Delete did not remove the reminder from the file";
    EXPECT_TRUE(waitUntil([&] { return panelArea(reminderRowTexts) != listed; }, stepTimeout))
        << "the row stayed";
    screenshot(QStringLiteral("settings-reminders-deleted"));
}

// The note card's paper: a warm white the desktop's grey, the figure's belly and the panel lack.
bool notePaper(QColor colour)
{
    return colour.red() >= 248 && colour.green() >= 244 && colour.blue() >= 233 && colour.blue() <= 246 &&
           colour.red() - colour.blue() >= 6;
}
// Most of a 272-wide card of at least 100 rows: the text takes some of it.
constexpr int notePaperFloor = 12000;

class MotivationalNoteJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_QUESTS"), QStringLiteral("enabled"));
        return environment;
    }
    // The card on the overlay, once it shows.
    std::optional<QRect> noteCard()
    {
        const QRect area = overlayBounds();
        if (area.isEmpty())
            return std::nullopt;
        const PixelPatch paper = largestPatchIn(area, notePaper);
        return paper.count >= notePaperFloor ? std::optional(paper.bounds) : std::nullopt;
    }
};

TEST_F(MotivationalNoteJourney, TheDaysNoteIsHeldUpReadAloudAndGoesOrIsClickedAway)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QRect figure = settledFigure();
    ASSERT_FALSE(figure.isEmpty());
    ASSERT_FALSE(noteCard()) << "paper on the desktop before the note";

    ASSERT_TRUE(openComposer()) << "Alt double tap did not open the composer";
    ASSERT_NO_FATAL_FAILURE(listenToTheSpeaker());
    sendChatMessage(QStringLiteral("Give me a motivational note"));
    std::optional<QRect> card;
    ASSERT_TRUE(waitUntil([&] { return (card = noteCard()).has_value(); }, stepTimeout))
        << "no note card came up";
    QElapsedTimer shown;
    shown.start();
    screenshot(QStringLiteral("motivational-note"));
    EXPECT_LE(std::abs(card->center().x() - figure.center().x()), card->width() / 2 + figure.width())
        << "the card is not beside the companion";
    EXPECT_LT(card->bottom(), figure.bottom()) << "the card is not above the companion's feet";
    EXPECT_TRUE(heardTheSynthesisedSpeech()) << "the note was not read aloud";
    ASSERT_TRUE(waitUntil([&] { return !noteCard(); }, stepTimeout)) << "the card stayed";
    const qint64 firstLasted = shown.elapsed();
    EXPECT_TRUE(m_model->completionBodies().empty()) << "the note is no question for the model";

    // The composer stays open after a line, its field focused.
    sendChatMessage(QStringLiteral("One more motivational note?"));
    ASSERT_TRUE(waitUntil([&] { return (card = noteCard()).has_value(); }, stepTimeout))
        << "no second note card";
    QElapsedTimer clicked;
    clicked.start();
    m_hands->click(card->center());
    ASSERT_TRUE(waitUntil([&] { return !noteCard(); }, stepTimeout)) << "the clicked card stayed";
    EXPECT_LT(clicked.elapsed(), firstLasted / 2) << "the card went no sooner than an unclicked one";
}

} // namespace
} // namespace plumora::testing
