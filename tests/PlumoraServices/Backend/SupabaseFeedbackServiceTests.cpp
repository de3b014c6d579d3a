#include "BackendTestSupport.h"

#include "TestSupport/QtPrinters.h"

#include "PlumoraServices/Backend/SupabaseFeedbackService.h"

#include <QRegularExpression>

namespace plumora::testing {
namespace {

using FeedbackError = SupabaseFeedbackService::ServiceError;
using Submission = SupabaseFeedbackService::Submission;

const QString bucket = QStringLiteral("feedback-attachments");

const QString feedbackPath = QStringLiteral("/rest/v1/feedback");

Json restError(const char* code, const char* message)
{
    return Json{{"code", code}, {"message", message}, {"details", nullptr}, {"hint", nullptr}};
}

class Feedback : public BackendTest
{
protected:
    SupabaseFeedbackService service(bool signIn)
    {
        return SupabaseFeedbackService(adapterClient(SupabaseFeedbackService::operationTimeout, signIn));
    }

    static Submission report(bool withPicture = true)
    {
        Submission submission;
        submission.description = QStringLiteral("The companion walked off the screen");
        submission.companionID = QStringLiteral("wisp");
        submission.companionName = QStringLiteral("Wisp");
        submission.placement = QStringLiteral("desktop");
        submission.appVersion = QStringLiteral("1.4.0");
        submission.appBuild = QStringLiteral("140");
        if (withPicture) {
            submission.attachmentData = QByteArray("\x89PNG picture");
            submission.attachmentFilename = QStringLiteral("Pasted Image.png");
        }
        return submission;
    }

    ServiceCall<void> submitting(SupabaseFeedbackService& feedback, Submission submission)
    {
        return ServiceCall<void>(clock, [&feedback, submission](TaskContext context) {
            return feedback.submit(context, submission);
        });
    }

    Json storedRow() { return backend.rows(QStringLiteral("feedback")).at(0); }
};

TEST_F(Feedback, AGuestsReportGoesUnderTheGuestFolderWithoutAUser)
{
    auto feedback = service(false);
    submitting(feedback, report()).result();

    const Json row = storedRow();
    EXPECT_FALSE(row.contains("user_id"));
    EXPECT_FALSE(row.contains("account_email")) << "absent fields are left out, not null";
    EXPECT_EQ(row["description"], "The companion walked off the screen");
    EXPECT_EQ(row["placement"], "desktop");
    const QString path = QString::fromStdString(row["attachment_path"].get<std::string>());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^guest/[0-9a-f-]{36}-Pasted_Image\\.png$")).match(path).hasMatch())
        << path.toStdString();
    ASSERT_EQ(backend.objects().count(bucket + u'/' + path), 1u);

    const RecordedRequest upload =
        backend.requestsTo(QStringLiteral("/storage/v1/object/") + bucket + u'/' + path).at(0);
    EXPECT_EQ(upload.header("Content-Type"), "image/png");
    EXPECT_EQ(upload.header("x-upsert"), "false");
    EXPECT_TRUE(upload.header("cache-control").contains("3600"));
}

TEST_F(Feedback, ASignedInReportNamesTheUserInBothCases)
{
    auto feedback = service(true);
    Submission submission = report();
    submission.accountDisplayName = QStringLiteral("Ada");
    submission.accountEmail = QStringLiteral("ada@example.com");
    submitting(feedback, submission).result();

    const Json row = storedRow();
    EXPECT_EQ(row["user_id"], adaId.toStdString());
    EXPECT_EQ(row["account_display_name"], "Ada");
    EXPECT_TRUE(
        QString::fromStdString(row["attachment_path"].get<std::string>()).startsWith(adaId.toLower() + u'/'));
}

TEST_F(Feedback, HalfAnAttachmentUploadsNothing)
{
    auto feedback = service(true);
    Submission onlyBytes = report();
    onlyBytes.attachmentFilename.reset();
    submitting(feedback, onlyBytes).result();
    Submission onlyName = report();
    onlyName.attachmentData.reset();
    submitting(feedback, onlyName).result();

    EXPECT_TRUE(backend.objects().empty());
    for (const Json& row : backend.rows(QStringLiteral("feedback")))
        EXPECT_FALSE(row.contains("attachment_path"));
}

TEST_F(Feedback, AFailedUploadWritesNoRow)
{
    auto feedback = service(true);
    backend.server().on(
        "POST", PathPattern::prefix(QStringLiteral("/storage/v1/object/") + bucket + u'/'),
        ScriptedReply::json(
            Json{{"statusCode", "500"}, {"error", "internal"}, {"message", "the storage backend failed"}},
            500));
    const auto failure = submitting(feedback, report()).failure<FeedbackError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FeedbackError::Kind::attachmentUploadFailed);
    EXPECT_TRUE(backend.requestsTo(feedbackPath).empty());
}

TEST_F(Feedback, ARefusedRowRemovesTheAttachmentAgain)
{
    auto feedback = service(true);
    backend.answerNextWith(
        "POST", feedbackPath,
        ScriptedReply::json(
            restError("42501", "new row violates row-level security policy for table \"feedback\""), 403));
    const auto failure = submitting(feedback, report()).failure<FeedbackError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FeedbackError::Kind::submissionRejected);
    EXPECT_EQ(failure->description(),
              QStringLiteral("Fablewisp could not record that feedback. Check the `feedback` "
                             "table RLS policies in Supabase."));
    EXPECT_TRUE(backend.objects().empty()) << "the uploaded attachment was deleted";
}

TEST_F(Feedback, RowFailuresAreSortedByStatus)
{
    auto feedback = service(true);
    backend.answerNextWith("POST", feedbackPath, ScriptedReply::text("upstream request timeout", 504));
    const auto timedOut = submitting(feedback, report(false)).failure<FeedbackError>();
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->description(),
              QStringLiteral("Submit feedback timed out while waiting for Supabase feedback."));

    backend.answerNextWith("POST", feedbackPath,
                           ScriptedReply::json(restError("XX000", "error 504 in a row"), 500));
    const auto other = submitting(feedback, report(false)).failure<BackendError>();
    ASSERT_TRUE(other) << "a 504 inside a text is no time-out";
    EXPECT_EQ(other->status(), 500);
}

TEST_F(Feedback, WithoutBackendNothingIsSent)
{
    SupabaseFeedbackService feedback(nullptr);
    const auto failure = submitting(feedback, report()).failure<FeedbackError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FeedbackError::Kind::missingConfiguration);
    EXPECT_TRUE(backend.server().requests().empty());
}

struct FilenameCase
{
    const char* name;
    const char* given;
    const char* sanitised;
};

class AttachmentNames : public ::testing::TestWithParam<FilenameCase>
{
};

TEST_P(AttachmentNames, AreSanitised)
{
    EXPECT_EQ(SupabaseFeedbackService::sanitisedFilename(QString::fromUtf8(GetParam().given)),
              QString::fromUtf8(GetParam().sanitised));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentNames,
    ::testing::Values(FilenameCase{"spaceBecomesUnderscore", "Pasted Image.png", "Pasted_Image.png"},
                      FilenameCase{"brackets", "my report (1).png", "my_report__1_.png"},
                      FilenameCase{"foldersAreDropped", "/home/ada/../shots/a.png", "a.png"},
                      FilenameCase{"eachScalarOnce", "\xC3\xA9\xF0\x9F\x98\x80", "__"},
                      FilenameCase{"empty", "", "attachment"},
                      FilenameCase{"endsInASlash", "shots/", "attachment"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttachmentTypes, ComeFromTheExtension)
{
    EXPECT_EQ(SupabaseFeedbackService::contentType(QStringLiteral("Pasted Image.png")),
              QStringLiteral("image/png"));
    EXPECT_EQ(SupabaseFeedbackService::contentType(QStringLiteral("notes.txt")),
              QStringLiteral("text/plain"));
    EXPECT_EQ(SupabaseFeedbackService::contentType(QStringLiteral("README")),
              QStringLiteral("application/octet-stream"));
    EXPECT_EQ(SupabaseFeedbackService::contentType(QStringLiteral("data.zzqx")),
              QStringLiteral("application/octet-stream"));
}

} // namespace
} // namespace plumora::testing
