#include "PlumoraServices/ReleaseNotes/PlumoraReleaseNotes.h"

#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

namespace Loader = PlumoraReleaseNotesLoader;
using testing::LoopbackServer;
using testing::ScriptedReply;

const QString kFallback = QStringLiteral("Latest Fablewisp improvements and fixes.");

// --- Body parsing

struct ParseCase
{
    const char* name;
    QString text;
    QStringList intro;
    QStringList highlights;
};

class ReleaseNotesBodyParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ReleaseNotesBodyParse, SplitsIntroductionAndHighlights)
{
    const auto body = PlumoraReleaseNotesBody::parse(GetParam().text);
    EXPECT_EQ(body.introLines, GetParam().intro);
    EXPECT_EQ(body.highlightLines, GetParam().highlights);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNotesBodyParse,
    ::testing::Values(
        ParseCase{"linesAfterFirstBulletAreHighlights",
                  "Welcome back.\n- Faster walks\nThanks for playing.",
                  {"Welcome back."},
                  {"Faster walks", "Thanks for playing."}},
        ParseCase{"bulletMarkAndExtraBlanksDropped", QStringLiteral("\u2022  word"), {}, {"word"}},
        ParseCase{"hyphenWithoutBlankIsPlain", "-word", {"-word"}, {}},
        ParseCase{"asteriskBullet", "* one\n*two", {}, {"one", "*two"}},
        ParseCase{"headingsAndNumbersStayPlain", "# Title\n1. first", {"# Title", "1. first"}, {}},
        ParseCase{"blankTextFallsBack", " \n\t\n  ", {kFallback}, {}},
        ParseCase{"emptyTextFallsBack", "", {kFallback}, {}},
        ParseCase{"crlfLikeLf", "Intro\r\n\r\n- a\r\n- b\r\n", {"Intro"}, {"a", "b"}},
        ParseCase{"linesAreTrimmed", "  Intro  \n   - a  ", {"Intro"}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Bundled notes

class BundledReleaseNotes : public ::testing::Test
{
protected:
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    ResourceBundle bundle{dir.path()};
};

TEST_F(BundledReleaseNotes, ReadsTheVersionsFileWhole)
{
    write("2.3.1.md", "  Intro\n- a\n");
    const auto document = Loader::currentBundledDocument(QString(" 2.3.1 \n"), bundle);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->version, "2.3.1");
    EXPECT_EQ(document->rawText, "  Intro\n- a\n");
    EXPECT_EQ(document->build, std::nullopt);
    EXPECT_TRUE(document->companionIDs.isEmpty());
    EXPECT_EQ(document->source, PlumoraReleaseNotesSource::bundledCurrentVersion);
    EXPECT_EQ(document->body().highlightLines, QStringList{"a"});
}

TEST_F(BundledReleaseNotes, MissingBlankOrUnreadableGivesNothing)
{
    write("9.9.md", "\xff\xfe broken");
    EXPECT_EQ(Loader::currentBundledDocument(std::nullopt, bundle), std::nullopt);
    EXPECT_EQ(Loader::currentBundledDocument(QString("  "), bundle), std::nullopt);
    EXPECT_EQ(Loader::bundledDocument("1.0.0", bundle), std::nullopt);
    EXPECT_EQ(Loader::bundledDocument("9.9", bundle), std::nullopt) << "not UTF-8";
    EXPECT_EQ(Loader::bundledDocument("../9.9", bundle), std::nullopt);
}

TEST(ShippedReleaseNotes, TheRunningVersionHasItsNotes)
{
    const auto document =
        Loader::currentBundledDocument(QStringLiteral(PLUMORA_VERSION), PlumoraAppResourceBundle::bundle());
    ASSERT_TRUE(document.has_value()) << "resources/" PLUMORA_VERSION ".md is missing";
    EXPECT_EQ(document->version, PLUMORA_VERSION);
    EXPECT_EQ(document->source, PlumoraReleaseNotesSource::bundledCurrentVersion);
    const auto body = document->body();
    EXPECT_FALSE(body.introLines.isEmpty());
    EXPECT_FALSE(body.highlightLines.isEmpty());
    EXPECT_NE(body.introLines, QStringList{kFallback});
}

TEST(ReleaseNotesFallback, KeepsTheVersionAsGiven)
{
    const auto document = Loader::fallbackDocument(" 1.2 ");
    EXPECT_EQ(document.version, " 1.2 ");
    EXPECT_EQ(document.rawText, kFallback);
    EXPECT_EQ(document.source, PlumoraReleaseNotesSource::fallback);
}

// --- Manifest address

TEST(ReleaseManifestURL, ReplacesTheFeedFile)
{
    EXPECT_EQ(Loader::latestManifestURL(QString(" https://updates.example.org/updates/feed.xml ")),
              QUrl("https://updates.example.org/updates/fablewisp-latest.json"));
    EXPECT_EQ(Loader::latestManifestURL(QString("http://127.0.0.1:8080/feed.xml?channel=beta")),
              QUrl("http://127.0.0.1:8080/fablewisp-latest.json"));
    EXPECT_EQ(Loader::latestManifestURL(QString("https://example.org")),
              QUrl("https://example.org/fablewisp-latest.json"));
    EXPECT_EQ(Loader::latestManifestURL(std::nullopt), std::nullopt);
    EXPECT_EQ(Loader::latestManifestURL(QString(" \n ")), std::nullopt);
    EXPECT_EQ(Loader::latestManifestURL(QString("http://exa mple.org/feed.xml")), std::nullopt);
}

// --- Fetching the published manifest

using MaybeDocument = std::optional<PlumoraReleaseNotesDocument>;

QCoro::Task<> settle(QCoro::Task<MaybeDocument> task, MaybeDocument& result, std::exception_ptr& error,
                     bool& done)
{
    try {
        result = co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

// Runs the fetch in the real event loop (the server answers from it) and hands back its
// outcome, rethrowing its error.
MaybeDocument runFetch(QCoro::Task<MaybeDocument> task)
{
    MaybeDocument result;
    std::exception_ptr error;
    bool done = false;
    auto running = settle(std::move(task), result, error, done);
    EXPECT_TRUE(testing::waitUntil([&] { return done; }));
    if (error)
        std::rethrow_exception(error);
    return result;
}

class PublishedReleaseNotes : public testing::VirtualClockTest
{
protected:
    std::optional<PlumoraReleaseNotesDocument> fetch(const std::optional<QString>& feed)
    {
        return runFetch(Loader::fetchLatestPublishedDocument(feed, session, clock));
    }
    // Runs a fetch of the manifest `body` sends, a second of the test's clock for each byte it
    // drips, and hands back the error it ended with.
    std::optional<ReleaseNotesFetchError> fetchFailure(std::function<bool()> nextSecond)
    {
        MaybeDocument result;
        std::exception_ptr error;
        bool done = false;
        auto running = settle(Loader::fetchLatestPublishedDocument(
                                  server.url("/updates/appcast.xml").toString(), session, clock),
                              result, error, done);
        for (int second = 0; second < 60 && !done; ++second) {
            if (!nextSecond())
                return std::nullopt;
            advance(std::chrono::seconds(1));
        }
        EXPECT_TRUE(testing::waitUntil([&] { return done; }, std::chrono::seconds(60)));
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const ReleaseNotesFetchError& failure) {
            return failure;
        }
        ADD_FAILURE() << "the fetch did not fail";
        return std::nullopt;
    }
    std::optional<PlumoraReleaseNotesDocument> fetchManifest(ScriptedReply reply)
    {
        server.on("GET", "/updates/fablewisp-latest.json", std::move(reply));
        return fetch(server.url("/updates/appcast.xml").toString());
    }

    LoopbackServer server;
    QNetworkAccessManager session;
};

TEST_F(PublishedReleaseNotes, AServerThatNeverAnswersEndsInAnError)
{
    server.on("GET", "/updates/fablewisp-latest.json", ScriptedReply::noAnswer());
    const auto failure = fetchFailure([&] { return server.waitForRequests(1); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(QString::fromUtf8(failure->what()).endsWith(QStringLiteral("no answer within 15 s")))
        << failure->what();
}

TEST_F(PublishedReleaseNotes, ADrippingManifestEndsAtTheDeadline)
{
    testing::DripBody body;
    server.on("GET", "/updates/fablewisp-latest.json", body.reply());
    const auto failure = fetchFailure([&] { return bool(body.waitForAnotherByte()); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(QString::fromUtf8(failure->what()).endsWith(QStringLiteral("no answer within 15 s")))
        << failure->what();
    EXPECT_TRUE(testing::waitUntil([&] { return body.clientLeft(); }));
}

TEST_F(PublishedReleaseNotes, AnEndlessManifestEndsAtTheCap)
{
    testing::EndlessBody body;
    server.on("GET", "/updates/fablewisp-latest.json", body.reply());
    const auto failure = fetchFailure([&] { return bool(body.waitForEnd()); });
    ASSERT_TRUE(failure);
    EXPECT_TRUE(QString::fromUtf8(failure->what()).endsWith(QStringLiteral("the reply is larger than 1 MiB")))
        << failure->what();
    EXPECT_TRUE(body.clientLeft());
    EXPECT_LT(body.peakMemoryGrowth(), Loader::maxManifestBytes + plumora::testing::readerMemorySlack);
}

TEST_F(PublishedReleaseNotes, ManifestBecomesATrimmedDocument)
{
    const auto document = fetchManifest(ScriptedReply::json({{"version", " 2.4.0 "},
                                                             {"build", " 812 "},
                                                             {"release_notes", "\n Intro\n- New friend\n"},
                                                             {"enabled_companion_ids", {" doru", "nubo"}},
                                                             {"published_at", "ignored"}}));
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->version, "2.4.0");
    EXPECT_EQ(document->build, QString("812"));
    EXPECT_EQ(document->rawText, "Intro\n- New friend");
    EXPECT_EQ(document->companionIDs, (QStringList{" doru", "nubo"}));
    EXPECT_EQ(document->source, PlumoraReleaseNotesSource::latestPublishedManifest);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(PublishedReleaseNotes, BlankFieldsFollowTheirOwnRules)
{
    const auto document = fetchManifest(ScriptedReply::json({{"version", "   "},
                                                             {"build", "  "},
                                                             {"release_notes", "Notes"},
                                                             {"enabled_companion_ids", nullptr}}));
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->version, "   ");
    EXPECT_EQ(document->build, std::nullopt);
    EXPECT_TRUE(document->companionIDs.isEmpty());
}

TEST_F(PublishedReleaseNotes, NoNotesNoDocumentEvenWithOk)
{
    EXPECT_EQ(fetchManifest(ScriptedReply::json({{"version", "2.4.0"}})), std::nullopt);
    EXPECT_EQ(fetchManifest(ScriptedReply::json({{"version", "2.4.0"}, {"release_notes", " \n "}})),
              std::nullopt);
}

TEST_F(PublishedReleaseNotes, StatusOutsideTwoHundredsIsNoDocumentNoError)
{
    EXPECT_EQ(fetch(server.url("/missing/feed.xml").toString()), std::nullopt); // the server's 404
    EXPECT_EQ(fetchManifest(ScriptedReply::json({{"version", "2"}, {"release_notes", "x"}}, 503)),
              std::nullopt);
}

struct BrokenManifest
{
    const char* name;
    QByteArray body;
};

class PublishedReleaseNotesDecoding : public PublishedReleaseNotes,
                                      public ::testing::WithParamInterface<BrokenManifest>
{
};

TEST_P(PublishedReleaseNotesDecoding, MalformedManifestIsAnError)
{
    EXPECT_THROW(fetchManifest(ScriptedReply::text(GetParam().body, 200, "application/json")),
                 JsonDecodeError);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PublishedReleaseNotesDecoding,
    ::testing::Values(BrokenManifest{"buildIsNumber", R"({"version":"2","build":812,"release_notes":"x"})"},
                      BrokenManifest{"idsIsString",
                                     R"({"version":"2","release_notes":"x","enabled_companion_ids":"doru"})"},
                      BrokenManifest{"idIsNumber",
                                     R"({"version":"2","release_notes":"x","enabled_companion_ids":[1]})"},
                      BrokenManifest{"missingVersion", R"({"release_notes":"x"})"},
                      BrokenManifest{"notJson", "<html>oops</html>"},
                      BrokenManifest{"notAnObject", R"(["2"])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishedReleaseNotes, UnreachableHostIsAnError)
{
    // A port that was just free: nothing listens there now.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    EXPECT_THROW(fetch(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(port)), ReleaseNotesFetchError);
}

TEST_F(PublishedReleaseNotes, DroppedConnectionIsAnError)
{
    EXPECT_THROW(fetchManifest(ScriptedReply::dropConnection()), ReleaseNotesFetchError);
}

TEST_F(PublishedReleaseNotes, BlankFeedMakesNoRequest)
{
    EXPECT_EQ(fetch(QString("   ")), std::nullopt);
    EXPECT_EQ(fetch(std::nullopt), std::nullopt);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
} // namespace plumora
