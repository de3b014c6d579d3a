#pragma once

#include "PlumoraApp/Chat/CompanionChatStreamFrames.h"
#include "PlumoraApp/Chat/DesktopChatAttachment.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <exception>
#include <vector>

namespace plumora {

// The texts of a desktop chat turn: what is sent and shown for a message with attachments, and
// what the user is told when the reply fails. Pure.
namespace DesktopChatTurnMessages {

// The text the chat model receives: the message, then one "[Attached file: name]" line per
// attachment; a message of attachments alone names them in one sentence.
QString requestMessage(const QString& message, const std::vector<DesktopChatAttachment>& attachments);
// The user's line in the transcript: the message, then one "[Attached file] name" line per
// attachment.
QString visibleMessage(const QString& message, const std::vector<DesktopChatAttachment>& attachments);

using RateLimitType = CompanionConversationServiceError::RateLimitType;
using CreditLimitType = CompanionConversationServiceError::CreditLimitType;

// "today at 4:05 PM", "tomorrow at ...", "on <medium date> at <short time>", in `locale`.
QString relativeRetryTimeLabel(const QDateTime& retryAt, const QDateTime& now, const QLocale& locale);
QString rateLimitMessage(qint64 retryAfterSeconds, RateLimitType limitType, const QDateTime& now,
                         const QLocale& locale);
QString creditLimitMessage(qint64 retryAfterSeconds, CreditLimitType limitType, const QDateTime& now,
                           const QLocale& locale);

// How a failed reply is shown on a turn typed in the composer.
struct FailurePresentation
{
    enum class Surface { statusBubble, replyPreview };

    Surface surface = Surface::replyPreview;
    // The bubble's or preview's text.
    QString text;
    QString statusLine;
    // The message and its attachments go back into the composer.
    bool restoresComposer = true;
    bool isError = true;
    QString errorCategory;
    // "error_description" for an error of no known kind: its first 200 characters.
    std::optional<QString> errorDescription;
};
FailurePresentation failurePresentation(const std::exception_ptr& error, const QDateTime& now,
                                        const QLocale& locale);

// The companion's line for a failed turn spoken without the composer, and its category.
struct ChatFreeFailure
{
    QString line;
    QString errorCategory;
};
ChatFreeFailure chatFreeFailure(const std::exception_ptr& error, const QDateTime& now, const QLocale& locale);

// The error's own words (a service error's sentence, else its what()).
QString errorDescription(const std::exception_ptr& error);
// The unqualified name of the error's type, for diagnostics.
QString errorTypeName(const std::exception_ptr& error);

} // namespace DesktopChatTurnMessages

} // namespace plumora
