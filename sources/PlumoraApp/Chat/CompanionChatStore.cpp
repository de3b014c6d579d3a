#include "PlumoraApp/Chat/CompanionChatStore.h"

namespace plumora {

namespace {
const char* kindText(LocalChatStoreError::Kind kind)
{
    return kind == LocalChatStoreError::Kind::keychainUnavailable
               ? "the secret that names the chat history folder is unavailable"
               : "the chat history encryption key is unavailable";
}
} // namespace

LocalChatStoreError::LocalChatStoreError(Kind kind) : PlumoraError(kindText(kind)), m_kind(kind) {}

QString LocalChatStoreError::description() const
{
    return QString::fromLatin1(kindText(m_kind));
}

} // namespace plumora
