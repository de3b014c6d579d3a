#include "PlumoraApp/Chat/CompanionChatSessionState.h"

namespace plumora {

CompanionChatSessionState CompanionChatSessionState::loading(QString userKey, QString companionID,
                                                             QUuid token)
{
    CompanionChatSessionState state;
    state.kind = Kind::loading;
    state.userKey = std::move(userKey);
    state.companionID = std::move(companionID);
    state.token = token;
    return state;
}

CompanionChatSessionState CompanionChatSessionState::ready(QString userKey, QString companionID, QUuid token)
{
    CompanionChatSessionState state = loading(std::move(userKey), std::move(companionID), token);
    state.kind = Kind::ready;
    return state;
}

CompanionChatSessionState CompanionChatSessionState::failedToLoadCorruptData(QString errorDescription)
{
    CompanionChatSessionState state;
    state.kind = Kind::failedToLoadCorruptData;
    state.errorDescription = std::move(errorDescription);
    return state;
}

CompanionChatSessionState CompanionChatSessionState::failedToLoadKeyUnavailable(QString errorDescription)
{
    CompanionChatSessionState state;
    state.kind = Kind::failedToLoadKeyUnavailable;
    state.errorDescription = std::move(errorDescription);
    return state;
}

QString CompanionChatSessionState::code() const
{
    switch (kind) {
    case Kind::loading:
        return QStringLiteral("loading");
    case Kind::ready:
        return QStringLiteral("ready");
    case Kind::failedToLoadCorruptData:
        return QStringLiteral("failed_corrupt_data");
    case Kind::failedToLoadKeyUnavailable:
        return QStringLiteral("failed_key_unavailable");
    case Kind::unloaded:
        break;
    }
    return QStringLiteral("unloaded");
}

bool CompanionChatSessionState::isReadyFor(const QString& userKey, const QString& companionID) const
{
    return kind == Kind::ready && this->userKey == userKey && this->companionID == companionID;
}

} // namespace plumora
