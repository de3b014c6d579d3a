#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"

#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

namespace plumora {

WordOfDayLanguageStore::WordOfDayLanguageStore(Parts parts, QObject* parent)
    : QObject(parent), m_userState(parts.userState),
      m_store(parts.defaults, QString::fromLatin1(defaultsKey)), m_languageRawByUserKey(m_store.load())
{
}

WordOfDayLanguageStore::~WordOfDayLanguageStore() = default;

void WordOfDayLanguageStore::setLanguage(PlumoraWordOfDayLanguage language, const QString& userKey)
{
    const QString raw = rawValue(language);
    auto [entry, inserted] = m_languageRawByUserKey.try_emplace(userKey, raw);
    if (!inserted) {
        if (entry->second == raw)
            return;
        entry->second = raw;
    }
    Q_EMIT languageRawByUserKeyChanged();
    m_store.write(m_languageRawByUserKey);
}

std::optional<QString> WordOfDayLanguageStore::wordOfDayLanguageDisplayName() const
{
    const std::optional<QString>& key = m_userState.stateUserKey();
    if (!key)
        return std::nullopt;
    const auto entry = m_languageRawByUserKey.find(*key);
    if (entry == m_languageRawByUserKey.end())
        return std::nullopt;
    const auto language = fromRawValue<PlumoraWordOfDayLanguage>(entry->second);
    if (!language)
        return std::nullopt;
    return PlumoraWordOfDayLanguages::displayName(*language);
}

} // namespace plumora
