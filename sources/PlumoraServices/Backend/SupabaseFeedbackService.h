#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/BackendServiceError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace plumora {

class BackendClient;

enum class SupabaseFeedbackServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    submissionRejected,
    attachmentUploadFailed
};

// A bug report or feedback, with an optional attachment, stored in the backend's "feedback"
// table and "feedback-attachments" bucket. Guests may send it too: their row has no user and
// their attachment goes under "guest/". Each step runs under a 15-second limit on the clock;
// nothing is retried. Main thread.
class SupabaseFeedbackService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{15};
    static constexpr auto bucket = "feedback-attachments";

    struct Submission
    {
        QString description;
        QString companionID;
        QString companionName;
        // "desktop" or "notch".
        QString placement;
        QString appVersion;
        QString appBuild;
        std::optional<QString> accountDisplayName;
        std::optional<QString> accountEmail;
        // Uploaded only when both are there.
        std::optional<QByteArray> attachmentData;
        std::optional<QString> attachmentFilename;
    };

    class ServiceError : public BackendServiceError<SupabaseFeedbackServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError submissionRejected();
        static ServiceError attachmentUploadFailed();

        // The action label of requestTimedOut (and of the other cases that carry one); else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    static const QString uploadAction; // "Upload feedback attachment"
    static const QString submitAction; // "Submit feedback"

    // `client` may be null (no backend configured).
    explicit SupabaseFeedbackService(std::shared_ptr<BackendClient> client, QObject* parent = nullptr);
    ~SupabaseFeedbackService() override;

    // Uploads the attachment (any failure: attachmentUploadFailed, and no row), then writes the
    // row. When the row is refused, the attachment just uploaded is deleted again, best effort.
    QCoro::Task<> submit(TaskContext context, Submission submission);

    // "<owner>/<random lower-case UUID>-<sanitised name>", the owner being the user's lower-case
    // id or "guest".
    static QString attachmentStoragePath(const std::optional<QUuid>& ownerUserID, const QString& filename);
    // The last path component, each character outside [A-Za-z0-9.-_] made "_"; "attachment"
    // when nothing is left.
    static QString sanitisedFilename(const QString& filename);
    // The MIME type of the name's extension; "application/octet-stream" when unknown.
    static QString contentType(const QString& filename);
    // The row insert's failures: a row-level security or permission refusal gives
    // submissionRejected; a gateway or request time-out requestTimedOut; anything else passes.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);

private:
    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
