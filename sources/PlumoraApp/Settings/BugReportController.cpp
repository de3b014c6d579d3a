#include "PlumoraApp/Settings/BugReportController.h"

#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"
#include "PlumoraServices/Backend/SupabaseFeedbackService.h"

#include <QBuffer>

#include <typeinfo>

namespace plumora {

namespace {

QString orDev(const QString& value)
{
    return value.isEmpty() ? QStringLiteral("dev") : value;
}

// The failure as a text that names its kind, for the journal beside the readable description.
QString classifiedFailure(const std::exception& error)
{
    if (const auto* service = dynamic_cast<const SupabaseFeedbackService::ServiceError*>(&error))
        return QStringLiteral("SupabaseFeedbackService.ServiceError(kind: %1, action: %2)")
            .arg(int(service->kind()))
            .arg(service->action());
    return QString::fromUtf8(typeid(error).name()) + QStringLiteral(": ") + QString::fromUtf8(error.what());
}

} // namespace

BugReportFacts::~BugReportFacts() = default;

BugReportController::BugReportController(BugReportParts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

BugReportController::~BugReportController()
{
    m_send.cancel();
}

QString BugReportController::destinationSentence() const
{
    // The built-in backend keeps its tables in this user's data folder: nobody else reads them.
    if (m_parts.keptOnThisComputer)
        return QStringLiteral("Kept on this computer by the built-in backend — thanks for the heads up.");
    return QStringLiteral("Sent to the Fablewisp team — thanks for the heads up.");
}

bool BugReportController::attachFeedbackImageFromClipboard()
{
    m_parts.status.setBugReportPasteHint(std::nullopt);
    const QImage image = m_parts.pasteboard.image();
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            png.clear();
    }
    if (png.isEmpty()) {
        m_parts.status.setBugReportPasteHint(QStringLiteral("No image on the clipboard to paste"));
        return false;
    }
    m_parts.status.setBugReportAttachmentData(png);
    m_parts.status.setBugReportAttachmentName(QString::fromUtf8(pastedImageName));
    return true;
}

QCoro::Task<bool> BugReportController::submitBugReport(TaskContext context, QString text)
{
    const QString description = text.trimmed();
    AppStatusModel& status = m_parts.status;
    if (description.isEmpty() || status.bugReportSubmitting())
        co_return false;
    status.setBugReportSubmitError(std::nullopt);
    status.setBugReportSubmitting(true);

    SupabaseFeedbackService::Submission submission{.description = description,
                                                   .companionID =
                                                       m_parts.facts.activeProgressionCompanionID(),
                                                   .companionName = m_parts.facts.companionName(),
                                                   .placement = m_parts.facts.placement(),
                                                   .appVersion = orDev(m_parts.appVersion),
                                                   .appBuild = orDev(m_parts.appBuild),
                                                   .accountDisplayName = m_parts.facts.accountDisplayName(),
                                                   .accountEmail = m_parts.facts.accountEmail(),
                                                   .attachmentData = status.bugReportAttachmentData(),
                                                   .attachmentFilename = status.bugReportAttachmentName()};

    std::optional<QString> failure;
    std::optional<QString> classified;
    try {
        if (!m_parts.feedback)
            throw SupabaseFeedbackService::ServiceError::missingConfiguration();
        co_await m_parts.feedback->submit(context, std::move(submission));
    } catch (const TaskCancelled&) {
        status.setBugReportSubmitting(false);
        throw;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        classified = classifiedFailure(error);
    }

    if (failure) {
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("feedback"),
                                        QStringLiteral("Failed to submit bug report"),
                                        DiagnosticsMetadata{{QStringLiteral("error"), *failure},
                                                            {QStringLiteral("classified"), *classified}});
        status.setBugReportSubmitError(QStringLiteral("Couldn't send — please try again"));
        status.setBugReportSubmitting(false);
        co_return false;
    }
    Q_EMIT bugReportSubmitted();
    status.setBugReportSubmitError(std::nullopt);
    status.setBugReportAttachmentData(std::nullopt);
    status.setBugReportAttachmentName(std::nullopt);
    status.setBugReportPasteHint(std::nullopt);
    status.setBugReportSubmitting(false);
    co_return true;
}

void BugReportController::sendBugReport(const QString& text)
{
    m_send = startTask(m_parts.clock, this, QStringLiteral("bugReport"),
                       [this, text](TaskContext context) -> QCoro::Task<> {
                           const bool sent = co_await submitBugReport(context, text);
                           Q_EMIT bugReportFinished(sent);
                       });
}

} // namespace plumora
