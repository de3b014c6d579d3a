#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/BugReportFactsRelay.h"
#include "PlumoraApp/Settings/DiagnosticsJournalReader.h"
#include "PlumoraApp/Settings/SettingsTestParts.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "PlumoraServices/Backend/SupabaseFeedbackService.h"
#include "TestSupport/QtPrinters.h"

#include <QImage>
#include <QSignalSpy>

namespace plumora::testing {
namespace {

class GuestReportFacts final : public BugReportFacts
{
public:
    QString activeProgressionCompanionID() const override { return QStringLiteral("wisp"); }
    QString companionName() const override { return QStringLiteral("Wisp"); }
    QString placement() const override { return QStringLiteral("notch"); }
    std::optional<QString> accountDisplayName() const override { return std::nullopt; }
    std::optional<QString> accountEmail() const override { return QStringLiteral("guest@example.com"); }
};

class BugReport : public BackendTest
{
protected:
    bool submit(const QString& text)
    {
        return ServiceCall<bool>(
                   clock,
                   [this, text](TaskContext context) { return controller.submitBugReport(context, text); })
            .result();
    }

    // The feedback table is not provisioned yet: the next report is refused.
    void refuseTheNextReport()
    {
        backend.answerNextWith(
            "POST", QStringLiteral("/rest/v1/feedback"),
            ScriptedReply::json(
                Json{{"code", "PGRST205"},
                     {"message", "Could not find the table 'public.feedback' in the schema cache"}},
                404));
    }

    QTemporaryDir root;
    AppPaths paths = AppPaths::underRoot(root.path());
    RecordingReportSink errorReporting;
    PlumoraDiagnosticsStore diagnostics{
        paths, &errorReporting, {.now = [] { return QDateTime::currentDateTimeUtc(); }}};
    AppStatusModel status{nullptr};
    SupabaseFeedbackService feedback{adapterClient(SupabaseFeedbackService::operationTimeout, false)};
    // Another program put a picture of `size` in `colour` on the clipboard; a null size clears it.
    void copyPicture(QSize size, QImage::Format format = QImage::Format_RGB32,
                     Qt::GlobalColor colour = Qt::red)
    {
        QImage picture;
        if (!size.isEmpty()) {
            picture = QImage(size, format);
            picture.fill(colour);
        }
        pasteboard.setImage(picture);
    }

    SimPasteboard pasteboard;
    GuestReportFacts facts;
    BugReportController controller{BugReportParts{.clock = clock,
                                                  .status = status,
                                                  .facts = facts,
                                                  .pasteboard = pasteboard,
                                                  .feedback = &feedback,
                                                  .diagnostics = &diagnostics}};
};

TEST_F(BugReport, ABlankTextIsRefusedWithoutTouchingTheForm)
{
    status.setBugReportPasteHint(QStringLiteral("hint"));
    EXPECT_FALSE(submit(QStringLiteral("  \n\t ")));
    EXPECT_EQ(status.bugReportPasteHint(), std::optional<QString>(QStringLiteral("hint")));
    EXPECT_FALSE(status.bugReportSubmitting());
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/feedback")).empty());
}

TEST_F(BugReport, PastingWithoutAnImageKeepsTheEarlierAttachmentAndALaterPasteClearsTheHint)
{
    copyPicture(QSize(4, 3), QImage::Format_ARGB32, Qt::red);
    ASSERT_TRUE(controller.attachFeedbackImageFromClipboard());
    const auto attached = status.bugReportAttachmentData();
    ASSERT_TRUE(attached.has_value());
    EXPECT_TRUE(attached->startsWith("\x89PNG"));
    EXPECT_EQ(status.bugReportAttachmentName(), std::optional<QString>(QStringLiteral("Pasted Image.png")));

    copyPicture(QSize());
    EXPECT_FALSE(controller.attachFeedbackImageFromClipboard());
    EXPECT_EQ(status.bugReportPasteHint(),
              std::optional<QString>(QStringLiteral("No image on the clipboard to paste")));
    EXPECT_EQ(status.bugReportAttachmentData(), attached);

    copyPicture(QSize(2, 2), QImage::Format_RGB32, Qt::blue);
    EXPECT_TRUE(controller.attachFeedbackImageFromClipboard());
    EXPECT_FALSE(status.bugReportPasteHint().has_value());
}

TEST_F(BugReport, AFailedSendKeepsTheAttachmentAndTheNextSendClearsTheForm)
{
    copyPicture(QSize(4, 4), QImage::Format_RGB32, Qt::green);
    ASSERT_TRUE(controller.attachFeedbackImageFromClipboard());

    refuseTheNextReport();
    EXPECT_FALSE(submit(QStringLiteral("The companion fell through the panel")));
    EXPECT_EQ(status.bugReportSubmitError(),
              std::optional<QString>(QStringLiteral("Couldn't send — please try again")));
    EXPECT_TRUE(status.bugReportAttachmentData().has_value());
    EXPECT_FALSE(status.bugReportSubmitting());
    const auto journal = readJournal(diagnostics);
    ASSERT_FALSE(errorReporting.reports.empty());
    EXPECT_EQ(errorReporting.reports.back().category, QStringLiteral("feedback"));
    EXPECT_EQ(errorReporting.reports.back().message, QStringLiteral("Failed to submit bug report"));
    ASSERT_TRUE(errorReporting.reports.back().metadata.has_value());
    EXPECT_TRUE(errorReporting.reports.back().metadata->contains(QStringLiteral("classified")));

    EXPECT_TRUE(submit(QStringLiteral("  The companion fell through the panel\n")));
    EXPECT_FALSE(status.bugReportSubmitError().has_value());
    EXPECT_FALSE(status.bugReportAttachmentData().has_value());
    EXPECT_FALSE(status.bugReportAttachmentName().has_value());

    const Json row = backend.rows(QStringLiteral("feedback")).at(0);
    EXPECT_EQ(row["description"], "The companion fell through the panel");
    EXPECT_EQ(row["companion_id"], "wisp");
    EXPECT_EQ(row["placement"], "notch");
    // A build without a version says "dev"; a guest's report names no account.
    EXPECT_EQ(row["app_version"], "dev");
    EXPECT_EQ(row["app_build"], "dev");
    EXPECT_FALSE(row.contains("account_display_name"));
    EXPECT_TRUE(row.contains("attachment_path"));
}

// Before the placement joins its facts a report still goes out, on the desktop and naming no
// companion and no account; once they join it tells them.
TEST_F(BugReport, AReportBeforeTheFactsJoinNamesNoCompanionAndNoAccount)
{
    BugReportFactsRelay relay;
    BugReportController relayed{BugReportParts{
        .clock = clock, .status = status, .facts = relay, .pasteboard = pasteboard, .feedback = &feedback}};
    const auto send = [&](const QString& text) {
        return ServiceCall<bool>(clock,
                                 [&](TaskContext context) { return relayed.submitBugReport(context, text); })
            .result();
    };

    EXPECT_TRUE(send(QStringLiteral("Nothing joined yet")));
    {
        const BugReportFactsRelay::Joined joined(relay, facts);
        EXPECT_TRUE(send(QStringLiteral("The facts joined")));
    }

    const Json unjoined = backend.rows(QStringLiteral("feedback")).at(0);
    EXPECT_EQ(unjoined["companion_id"], "");
    EXPECT_EQ(unjoined["placement"], "desktop");
    EXPECT_FALSE(unjoined.contains("account_email"));
    const Json joinedRow = backend.rows(QStringLiteral("feedback")).at(1);
    EXPECT_EQ(joinedRow["companion_id"], "wisp");
    EXPECT_EQ(joinedRow["placement"], "notch");
    EXPECT_EQ(joinedRow["account_email"], "guest@example.com");
}

TEST_F(BugReport, OnlyAReportThatWasStoredCountsForTheMissions)
{
    QSignalSpy reports(&controller, &BugReportController::bugReportSubmitted);

    refuseTheNextReport();
    EXPECT_FALSE(submit(QStringLiteral("The figure froze")));
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(submit(QStringLiteral("The figure froze")));
    EXPECT_EQ(reports.count(), 1);
}

// A report to the built-in backend stays in this user's data folder: the confirmation must not
// say it reached anyone.
TEST(BugReportDestination, TheConfirmationSaysWhetherTheReportLeftThisComputer)
{
    VirtualClock clock;
    AppStatusModel status{nullptr};
    const BugReportFactsRelay noFacts;
    const SimPasteboard pasteboard;
    const BugReportController hosted{
        BugReportParts{.clock = clock, .status = status, .facts = noFacts, .pasteboard = pasteboard}};
    const BugReportController builtIn{BugReportParts{.clock = clock,
                                                     .status = status,
                                                     .facts = noFacts,
                                                     .pasteboard = pasteboard,
                                                     .keptOnThisComputer = true}};
    EXPECT_EQ(hosted.destinationSentence(),
              QStringLiteral("Sent to the Fablewisp team — thanks for the heads up."));
    EXPECT_EQ(builtIn.destinationSentence(),
              QStringLiteral("Kept on this computer by the built-in backend — thanks for the heads up."));
}

} // namespace
} // namespace plumora::testing
