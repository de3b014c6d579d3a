#include "PlumoraApp/Desktop/Chat/DesktopChatTurnMessages.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace DesktopChatTurnMessages;
using ServiceError = CompanionConversationServiceError;

std::vector<DesktopChatAttachment> named(const QStringList& names)
{
    std::vector<DesktopChatAttachment> attachments;
    for (const QString& name : names)
        attachments.push_back({QUuid::createUuid(), name, {}, std::nullopt, std::nullopt});
    return attachments;
}

struct MessageCase
{
    const char* name;
    QString message;
    QStringList attachments;
    QString request;
    QString visible;
};

class TurnTexts : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(TurnTexts, RequestAndVisibleText)
{
    const MessageCase& row = GetParam();
    EXPECT_EQ(requestMessage(row.message, named(row.attachments)), row.request);
    EXPECT_EQ(visibleMessage(row.message, named(row.attachments)), row.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTexts,
    ::testing::Values(
        MessageCase{
            "textAlone", QStringLiteral("hello"), {}, QStringLiteral("hello"), QStringLiteral("hello")},
        MessageCase{"oneAttachmentAlone",
                    QString(),
                    {QStringLiteral("photo.png")},
                    QStringLiteral("User attached a file: photo.png"),
                    QStringLiteral("[Attached file] photo.png")},
        MessageCase{"textWithTwoAttachments",
                    QStringLiteral("look"),
                    {QStringLiteral("a.png"), QStringLiteral("b.png")},
                    QStringLiteral("look\n[Attached file: a.png]\n[Attached file: b.png]"),
                    QStringLiteral("look\n[Attached file] a.png\n[Attached file] b.png")},
        MessageCase{"threeAttachmentsAlone",
                    QString(),
                    {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                    QStringLiteral("User attached 3 files: a, b, c"),
                    QStringLiteral("[Attached file] a\n[Attached file] b\n[Attached file] c")},
        MessageCase{"nothing", QString(), {}, QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

class LimitSentences : public ::testing::Test
{
protected:
    const QLocale english{QLocale::English, QLocale::UnitedStates};
    // Midday, so a minute or an hour later is still today.
    const QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(12, 0)).toUTC();
};

TEST_F(LimitSentences, MinuteLimitAsksForAMoment)
{
    EXPECT_EQ(rateLimitMessage(7200, RateLimitType::minute, now, english),
              QStringLiteral("You're sending messages too quickly. Try again in a moment."));
}

TEST_F(LimitSentences, UnknownLimitCountsWholeMinutes)
{
    const std::vector<std::pair<qint64, QString>> rows = {
        {0, QStringLiteral("Limit reached. Try again in 1 minute.")},
        {60, QStringLiteral("Limit reached. Try again in 1 minute.")},
        {61, QStringLiteral("Limit reached. Try again in 2 minutes.")},
        {150, QStringLiteral("Limit reached. Try again in 3 minutes.")}};
    for (const auto& [retryAfter, sentence] : rows)
        EXPECT_EQ(rateLimitMessage(retryAfter, RateLimitType::unknown, now, english), sentence) << retryAfter;
}

TEST_F(LimitSentences, DailyLimitWaitsAtLeastAMinute)
{
    const QString at =
        english.toString(now.toLocalTime().addSecs(60).time(), english.timeFormat(QLocale::ShortFormat));
    EXPECT_EQ(rateLimitMessage(10, RateLimitType::day, now, english),
              QStringLiteral("Daily chat limit reached. Come back today at %1.").arg(at));
}

TEST_F(LimitSentences, MonthlyLimitFarAwayNamesTheDate)
{
    const QString sentence = creditLimitMessage(21 * 24 * 3600, CreditLimitType::monthly, now, english);
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("Monthly limit reached. Resets on Jan 8, 2027 at ")))
        << sentence.toStdString();
}

TEST_F(LimitSentences, DailyCreditsComeBackTomorrow)
{
    const QString sentence = creditLimitMessage(24 * 3600, CreditLimitType::daily, now, english);
    EXPECT_TRUE(
        sentence.startsWith(QStringLiteral("You've used your daily chat credits. Come back tomorrow at ")))
        << sentence.toStdString();
}

TEST(FailureShown, EachKindHasItsSurfaceComposerAndCategory)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(12, 0));
    const QLocale english(QLocale::English);
    struct Row
    {
        std::exception_ptr error;
        FailurePresentation::Surface surface;
        QString text;
        bool restores;
        QString category;
    };
    const std::vector<Row> rows = {
        {std::make_exception_ptr(ServiceError::rateLimited(60, ServiceError::RateLimitType::minute)),
         FailurePresentation::Surface::statusBubble,
         QStringLiteral("You're sending messages too quickly. Try again in a moment."), false,
         QStringLiteral("rate_limited")},
        {std::make_exception_ptr(ServiceError::missingAuthenticatedSession()),
         FailurePresentation::Surface::replyPreview,
         QStringLiteral("Couldn't connect to chat. Try signing in again."), true, QStringLiteral("auth")},
        {std::make_exception_ptr(ServiceError::networkUnavailable()),
         FailurePresentation::Surface::replyPreview,
         QStringLiteral("The network dropped, so that message wasn't sent. Try again?"), true,
         QStringLiteral("network")},
        {std::make_exception_ptr(ServiceError::invalidResponse()), FailurePresentation::Surface::replyPreview,
         QStringLiteral("I lost the thread for a second. Want to try that again?"), true,
         QStringLiteral("unknown")}};
    for (const Row& row : rows) {
        const FailurePresentation shown = failurePresentation(row.error, now, english);
        EXPECT_EQ(shown.surface, row.surface) << row.category.toStdString();
        EXPECT_EQ(shown.text, row.text);
        EXPECT_EQ(shown.restoresComposer, row.restores);
        EXPECT_EQ(shown.errorCategory, row.category);
    }
}

TEST(FailureShown, UnknownErrorKeepsTheFirst200CharactersOfItsDescription)
{
    const QString longText(260, u'x');
    const FailurePresentation shown = failurePresentation(
        std::make_exception_ptr(std::runtime_error(longText.toStdString())), {}, QLocale());
    EXPECT_EQ(shown.errorDescription, longText.left(200));
    EXPECT_EQ(shown.statusLine, longText);
}

TEST(FailureShown, ChatFreeLinesByKind)
{
    const QDateTime now;
    EXPECT_EQ(
        chatFreeFailure(std::make_exception_ptr(ServiceError::networkUnavailable()), now, QLocale()).line,
        QStringLiteral("I can't reach the network right now."));
    EXPECT_EQ(chatFreeFailure(std::make_exception_ptr(ServiceError::invalidResponse()), now, QLocale())
                  .errorCategory,
              QStringLiteral("empty"));
    EXPECT_EQ(chatFreeFailure(std::make_exception_ptr(ServiceError::requestFailed(QStringLiteral("boom"))),
                              now, QLocale())
                  .errorCategory,
              QStringLiteral("request_failed"));
    EXPECT_EQ(chatFreeFailure(std::make_exception_ptr(std::runtime_error("x")), now, QLocale()).errorCategory,
              QStringLiteral("unknown"));
}

TEST(FailureShown, ErrorTypeNameIsUnqualified)
{
    EXPECT_EQ(errorTypeName(std::make_exception_ptr(std::runtime_error("x"))),
              QStringLiteral("runtime_error"));
    EXPECT_EQ(errorTypeName(std::make_exception_ptr(ServiceError::networkUnavailable())),
              QStringLiteral("ServiceError"));
}

} // namespace
} // namespace plumora
