#include "PlumoraApp/Menu/Pages/Quests/WordOfDayPickerModel.h"

#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <array>

namespace plumora {
namespace {

constexpr std::array languages{PlumoraWordOfDayLanguage::spanish,    PlumoraWordOfDayLanguage::french,
                               PlumoraWordOfDayLanguage::italian,    PlumoraWordOfDayLanguage::german,
                               PlumoraWordOfDayLanguage::portuguese, PlumoraWordOfDayLanguage::japanese,
                               PlumoraWordOfDayLanguage::korean,     PlumoraWordOfDayLanguage::mandarin,
                               PlumoraWordOfDayLanguage::arabic,     PlumoraWordOfDayLanguage::hindi};

} // namespace

WordOfDayPickerModel::WordOfDayPickerModel(Parts parts, QObject* parent)
    : QObject(parent), m_store(parts.store), m_userState(parts.userState)
{
    connect(&parts.store, &WordOfDayLanguageStore::languageRawByUserKeyChanged, this,
            &WordOfDayPickerModel::changed);
    connect(&parts.userState, &UserStateModel::stateUserKeyChanged, this, &WordOfDayPickerModel::changed);
}

bool WordOfDayPickerModel::shownFor(const QString& missionID) const
{
    return available() && missionID.endsWith(QStringLiteral("-word-of-day"));
}

void WordOfDayPickerModel::choose(int index)
{
    const std::optional<QString>& key = m_userState.stateUserKey();
    if (!key || index < 0 || index >= static_cast<int>(languages.size()))
        return;
    m_store.setLanguage(languages[static_cast<size_t>(index)], *key);
}

bool WordOfDayPickerModel::available() const
{
    return m_userState.stateUserKey().has_value();
}

QString WordOfDayPickerModel::label() const
{
    const int index = selectedIndex();
    return index >= 0 ? languageNames().at(index) : QStringLiteral("Pick a language");
}

QStringList WordOfDayPickerModel::languageNames() const
{
    QStringList names;
    for (const PlumoraWordOfDayLanguage language : languages)
        names.append(PlumoraWordOfDayLanguages::displayName(language));
    return names;
}

int WordOfDayPickerModel::selectedIndex() const
{
    const std::optional<QString>& key = m_userState.stateUserKey();
    if (!key)
        return -1;
    const auto entry = m_store.languageRawByUserKey().find(*key);
    if (entry == m_store.languageRawByUserKey().end())
        return -1;
    // A raw value that names no language is no choice.
    const auto language = fromRawValue<PlumoraWordOfDayLanguage>(entry->second);
    if (!language)
        return -1;
    const auto place = std::ranges::find(languages, *language);
    return place == languages.end() ? -1 : static_cast<int>(place - languages.begin());
}

} // namespace plumora
