#include "PlumoraApp/Chat/SupabaseCompanionChatService.h"

namespace plumora {

namespace {
std::string describe(CompanionChatCloudError::Kind kind, const QString& actionLabel)
{
    const char* reason = "failed";
    switch (kind) {
    case CompanionChatCloudError::Kind::notAuthenticated:
        reason = "not signed in";
        break;
    case CompanionChatCloudError::Kind::requestTimedOut:
        reason = "timed out";
        break;
    case CompanionChatCloudError::Kind::networkUnavailable:
        reason = "network unavailable";
        break;
    case CompanionChatCloudError::Kind::schemaMissing:
        reason = "table missing";
        break;
    case CompanionChatCloudError::Kind::operationFailed:
        break;
    }
    return actionLabel.toStdString() + ": " + reason;
}
} // namespace

CompanionChatCloudError::CompanionChatCloudError(Kind kind, QString actionLabel)
    : PlumoraError(describe(kind, actionLabel)), m_kind(kind), m_actionLabel(std::move(actionLabel))
{
}

} // namespace plumora
