#include "PlumoraServices/Backend/SupabaseFeedbackService.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendFailure.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"

#include <QMimeDatabase>

namespace plumora {

namespace {

using FeedbackError = SupabaseFeedbackService::ServiceError;

template <typename T>
QCoro::Task<T> feedbackStep(TaskContext context, QString action,
                            std::function<QCoro::Task<T>(TaskContext)> operation)
{
    const std::function<std::exception_ptr(std::exception_ptr)> mapError =
        [action](std::exception_ptr error) {
            return SupabaseFeedbackService::mapNetworkError(error, action);
        };
    const std::function<FeedbackError()> timeoutError = [action] {
        return FeedbackError::requestTimedOut(action);
    };
    co_return co_await runBackendStep<T>(context, SupabaseFeedbackService::operationTimeout, timeoutError,
                                         std::move(operation), mapError);
}

bool allowedInFilename(char32_t scalar)
{
    return (scalar >= 'a' && scalar <= 'z') || (scalar >= 'A' && scalar <= 'Z') ||
           (scalar >= '0' && scalar <= '9') || scalar == '.' || scalar == '-' || scalar == '_';
}

Json feedbackRow(const SupabaseFeedbackService::Submission& submission, const std::optional<QUuid>& userID,
                 const std::optional<QString>& attachmentPath)
{
    Json row = Json::object();
    if (userID)
        row["user_id"] = userID->toString(QUuid::WithoutBraces).toUpper().toStdString();
    writeOptional(row, "account_display_name", submission.accountDisplayName);
    writeOptional(row, "account_email", submission.accountEmail);
    row["companion_id"] = submission.companionID.toStdString();
    row["companion_name"] = submission.companionName.toStdString();
    row["placement"] = submission.placement.toStdString();
    row["app_version"] = submission.appVersion.toStdString();
    row["app_build"] = submission.appBuild.toStdString();
    row["description"] = submission.description.toStdString();
    writeOptional(row, "attachment_path", attachmentPath);
    return row;
}

} // namespace

const QString SupabaseFeedbackService::uploadAction = QStringLiteral("Upload feedback attachment");
const QString SupabaseFeedbackService::submitAction = QStringLiteral("Submit feedback");

FeedbackError FeedbackError::requestTimedOut(const QString& action)
{
    return ServiceError(Kind::requestTimedOut, action,
                        action + QStringLiteral(" timed out while waiting for Supabase feedback."));
}

FeedbackError FeedbackError::missingConfiguration()
{
    return ServiceError(
        Kind::missingConfiguration, {},
        QStringLiteral("Feedback is not configured. Add the Supabase publishable key and project URL "
                       "to Fablewisp runtime config."));
}

FeedbackError FeedbackError::submissionRejected()
{
    return ServiceError(
        Kind::submissionRejected, {},
        QStringLiteral("Fablewisp could not record that feedback. Check the `feedback` table RLS "
                       "policies in Supabase."));
}

FeedbackError FeedbackError::attachmentUploadFailed()
{
    return ServiceError(Kind::attachmentUploadFailed, {},
                        QStringLiteral("Fablewisp could not upload the feedback attachment. Check the "
                                       "feedback-attachments storage policies in Supabase."));
}

SupabaseFeedbackService::SupabaseFeedbackService(std::shared_ptr<BackendClient> client, QObject* parent)
    : QObject(parent), m_client(std::move(client))
{
}

SupabaseFeedbackService::~SupabaseFeedbackService() = default;

QString SupabaseFeedbackService::sanitisedFilename(const QString& filename)
{
    const QString last = filename.section(u'/', -1);
    QString sanitised;
    for (const char32_t scalar : last.toUcs4())
        sanitised += allowedInFilename(scalar) ? QString::fromUcs4(&scalar, 1) : QStringLiteral("_");
    return sanitised.isEmpty() ? QStringLiteral("attachment") : sanitised;
}

QString SupabaseFeedbackService::attachmentStoragePath(const std::optional<QUuid>& ownerUserID,
                                                       const QString& filename)
{
    const QString owner =
        ownerUserID ? ownerUserID->toString(QUuid::WithoutBraces).toLower() : QStringLiteral("guest");
    const QString object = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    return owner + u'/' + object + u'-' + sanitisedFilename(filename);
}

QString SupabaseFeedbackService::contentType(const QString& filename)
{
    // Only the extension counts: the database also knows whole names ("README"), which the
    // upload must not go by.
    const QString last = filename.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot < 0 || dot == last.size() - 1)
        return QStringLiteral("application/octet-stream");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("attachment") + last.mid(dot),
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

std::exception_ptr SupabaseFeedbackService::mapNetworkError(std::exception_ptr error, const QString& action)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return error;
    } catch (...) {
    }
    if (BackendFailure::isPermissionRefusal(error))
        return std::make_exception_ptr(ServiceError::submissionRejected());
    if (BackendFailure::isTimeout(error))
        return std::make_exception_ptr(ServiceError::requestTimedOut(action));
    return error;
}

QCoro::Task<> SupabaseFeedbackService::submit(TaskContext context, Submission submission)
{
    if (!m_client)
        throw ServiceError::missingConfiguration();
    const std::shared_ptr<BackendClient> client = m_client;
    std::optional<QUuid> userID;
    if (const auto& tokens = client->session().tokens(); tokens && !QUuid(tokens->userId()).isNull())
        userID = QUuid(tokens->userId());

    std::optional<QString> attachmentPath;
    if (submission.attachmentData && submission.attachmentFilename) {
        const QString path = attachmentStoragePath(userID, *submission.attachmentFilename);
        const QByteArray type = contentType(*submission.attachmentFilename).toUtf8();
        const QByteArray bytes = *submission.attachmentData;
        std::function<QCoro::Task<Json>(TaskContext)> upload = [client, path, type, bytes](TaskContext) {
            return client->upload(QString::fromLatin1(bucket), path, bytes, type, false, "3600");
        };
        try {
            co_await feedbackStep<Json>(context, uploadAction, std::move(upload));
        } catch (const TaskCancelled&) {
            throw;
        } catch (...) {
            throw ServiceError::attachmentUploadFailed();
        }
        attachmentPath = path;
    }

    const Json row = feedbackRow(submission, userID, attachmentPath);
    std::function<QCoro::Task<>(TaskContext)> insert = [client, row](TaskContext) -> QCoro::Task<> {
        co_await client->send(BackendHttpRequest::json("POST", QStringLiteral("/rest/v1/feedback"), row));
    };
    std::exception_ptr failure;
    try {
        co_await feedbackStep<void>(context, submitAction, std::move(insert));
        co_return;
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (attachmentPath) {
        // The report did not arrive, so its attachment must not stay behind on its own.
        BackendHttpRequest removal;
        removal.method = "DELETE";
        removal.path =
            QStringLiteral("/storage/v1/object/") + QString::fromLatin1(bucket) + u'/' + *attachmentPath;
        try {
            co_await client->send(std::move(removal));
        } catch (const std::exception& error) {
            qCInfo(lcBackend) << "the feedback attachment could not be removed after the failed report:"
                              << error.what();
        }
    }
    std::rethrow_exception(failure);
}

} // namespace plumora
