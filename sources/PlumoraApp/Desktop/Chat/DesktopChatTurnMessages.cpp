#include "PlumoraApp/Desktop/Chat/DesktopChatTurnMessages.h"

#include <QRegularExpression>
#include <QStringList>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace plumora::DesktopChatTurnMessages {

namespace {

using ServiceError = CompanionConversationServiceError;

QStringList attachmentLines(const std::vector<DesktopChatAttachment>& attachments, bool forRequest)
{
    QStringList lines;
    for (const DesktopChatAttachment& attachment : attachments) {
        lines.append(forRequest ? QStringLiteral("[Attached file: %1]").arg(attachment.name)
                                : QStringLiteral("[Attached file] %1").arg(attachment.name));
    }
    return lines;
}

// The service error the exception holds; none for any other error.
std::optional<ServiceError> serviceErrorOf(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ServiceError& serviceError) {
        return serviceError;
    } catch (...) {
    }
    return std::nullopt;
}

// The locale's long date without the weekday and with abbreviated month names ("Jan 5, 2027").
QString mediumDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

QDateTime retryTime(qint64 retryAfterSeconds, const QDateTime& now)
{
    return now.addSecs(std::max<qint64>(retryAfterSeconds, 60));
}

} // namespace

QString requestMessage(const QString& message, const std::vector<DesktopChatAttachment>& attachments)
{
    if (!message.isEmpty()) {
        if (attachments.empty())
            return message;
        return message + QLatin1Char('\n') + attachmentLines(attachments, true).join(QLatin1Char('\n'));
    }
    if (attachments.empty())
        return {};
    QStringList names;
    for (const DesktopChatAttachment& attachment : attachments)
        names.append(attachment.name);
    const QString count = attachments.size() == 1 ? QStringLiteral("a file")
                                                  : QStringLiteral("%1 files").arg(attachments.size());
    return QStringLiteral("User attached %1: %2").arg(count, names.join(QStringLiteral(", ")));
}

QString visibleMessage(const QString& message, const std::vector<DesktopChatAttachment>& attachments)
{
    const QString lines = attachmentLines(attachments, false).join(QLatin1Char('\n'));
    if (message.isEmpty())
        return lines;
    return attachments.empty() ? message : message + QLatin1Char('\n') + lines;
}

QString relativeRetryTimeLabel(const QDateTime& retryAt, const QDateTime& now, const QLocale& locale)
{
    const QDate day = retryAt.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    QString dayPart;
    if (day == today)
        dayPart = QStringLiteral("today");
    else if (day == today.addDays(1))
        dayPart = QStringLiteral("tomorrow");
    else
        dayPart = QStringLiteral("on ") + locale.toString(day, mediumDateFormat(locale));
    return dayPart + QStringLiteral(" at ") +
           locale.toString(retryAt.toLocalTime().time(), locale.timeFormat(QLocale::ShortFormat));
}

QString rateLimitMessage(qint64 retryAfterSeconds, RateLimitType limitType, const QDateTime& now,
                         const QLocale& locale)
{
    switch (limitType) {
    case RateLimitType::minute:
        return QStringLiteral("You're sending messages too quickly. Try again in a moment.");
    case RateLimitType::day:
        return QStringLiteral("Daily chat limit reached. Come back %1.")
            .arg(relativeRetryTimeLabel(retryTime(retryAfterSeconds, now), now, locale));
    case RateLimitType::unknown:
        break;
    }
    return CompanionChatStreamErrors::rateLimitDescription(retryAfterSeconds);
}

QString creditLimitMessage(qint64 retryAfterSeconds, CreditLimitType limitType, const QDateTime& now,
                           const QLocale& locale)
{
    const QString when = relativeRetryTimeLabel(retryTime(retryAfterSeconds, now), now, locale);
    if (limitType == CreditLimitType::monthly)
        return QStringLiteral("Monthly limit reached. Resets %1.").arg(when);
    return QStringLiteral("You've used your daily chat credits. Come back %1.").arg(when);
}

QString errorDescription(const std::exception_ptr& error)
{
    if (const std::optional<ServiceError> serviceError = serviceErrorOf(error))
        return serviceError->errorDescription();
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QString errorTypeName(const std::exception_ptr& error)
{
    if (serviceErrorOf(error))
        return QStringLiteral("ServiceError");
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status);
        QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(exception).name());
        std::free(demangled);
        return name.mid(name.lastIndexOf(QStringLiteral("::")) + 1).remove(QLatin1Char(':'));
    } catch (...) {
    }
    return QStringLiteral("Error");
}

FailurePresentation failurePresentation(const std::exception_ptr& error, const QDateTime& now,
                                        const QLocale& locale)
{
    FailurePresentation shown;
    const std::optional<ServiceError> serviceError = serviceErrorOf(error);
    const ServiceError::Kind kind = serviceError ? serviceError->kind() : ServiceError::Kind::requestFailed;
    if (kind == ServiceError::Kind::rateLimited || kind == ServiceError::Kind::creditLimitExceeded) {
        const bool rate = kind == ServiceError::Kind::rateLimited;
        shown.surface = FailurePresentation::Surface::statusBubble;
        shown.text = rate ? rateLimitMessage(serviceError->retryAfterSeconds(), serviceError->rateLimitType(),
                                             now, locale)
                          : creditLimitMessage(serviceError->retryAfterSeconds(),
                                               serviceError->creditLimitType(), now, locale);
        shown.statusLine = shown.text;
        shown.restoresComposer = false;
        shown.isError = false;
        shown.errorCategory = rate ? QStringLiteral("rate_limited") : QStringLiteral("credit_limit_exceeded");
        return shown;
    }
    if (kind == ServiceError::Kind::modelUnavailable) {
        // How to set a model up stays in the transcript, and the message waits in the composer.
        shown.surface = FailurePresentation::Surface::statusBubble;
        shown.text = serviceError->errorDescription();
        shown.statusLine = shown.text;
        shown.isError = false;
        shown.errorCategory = QStringLiteral("model_unavailable");
        return shown;
    }
    if (kind == ServiceError::Kind::missingAuthenticatedSession) {
        shown.text = QStringLiteral("Couldn't connect to chat. Try signing in again.");
        shown.errorCategory = QStringLiteral("auth");
    } else if (kind == ServiceError::Kind::networkUnavailable) {
        shown.text = QStringLiteral("The network dropped, so that message wasn't sent. Try again?");
        shown.errorCategory = QStringLiteral("network");
    } else {
        shown.text = QStringLiteral("I lost the thread for a second. Want to try that again?");
        shown.errorCategory = QStringLiteral("unknown");
        shown.errorDescription = errorDescription(error).left(200);
        shown.statusLine = errorDescription(error);
        return shown;
    }
    shown.statusLine = shown.text;
    return shown;
}

ChatFreeFailure chatFreeFailure(const std::exception_ptr& error, const QDateTime& now, const QLocale& locale)
{
    const std::optional<ServiceError> serviceError = serviceErrorOf(error);
    if (!serviceError)
        return {QStringLiteral("I lost the thread for a second."), QStringLiteral("unknown")};
    switch (serviceError->kind()) {
    case ServiceError::Kind::rateLimited:
        return {
            rateLimitMessage(serviceError->retryAfterSeconds(), serviceError->rateLimitType(), now, locale),
            QStringLiteral("rate_limited")};
    case ServiceError::Kind::creditLimitExceeded:
        return {creditLimitMessage(serviceError->retryAfterSeconds(), serviceError->creditLimitType(), now,
                                   locale),
                QStringLiteral("credit_limit_exceeded")};
    case ServiceError::Kind::missingAuthenticatedSession:
        return {QStringLiteral("I couldn't connect — try signing in again."), QStringLiteral("auth")};
    case ServiceError::Kind::invalidResponse:
        return {QStringLiteral("I didn't catch a reply that time."), QStringLiteral("empty")};
    case ServiceError::Kind::networkUnavailable:
        return {QStringLiteral("I can't reach the network right now."), QStringLiteral("network")};
    case ServiceError::Kind::modelUnavailable:
        return {serviceError->errorDescription(), QStringLiteral("model_unavailable")};
    case ServiceError::Kind::requestFailed:
        break;
    }
    return {QStringLiteral("I lost the thread for a second."), QStringLiteral("request_failed")};
}

} // namespace plumora::DesktopChatTurnMessages
