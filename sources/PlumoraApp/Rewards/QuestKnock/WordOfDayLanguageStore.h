#pragma once

#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSource.h"
#include "PlumoraApp/Rewards/QuestKnock/PlumoraWordOfDayLanguage.h"
#include "PlumoraAppSupport/PerUserStore.h"

#include <QObject>
#include <QString>

#include <map>

namespace plumora {

class UserDefaults;
class UserStateModel;

// The word-of-the-day language each user chose, by state user key, kept in the user defaults.
// The chat's prompt asks it for the signed-in user's language. Main thread.
class WordOfDayLanguageStore : public QObject, public WordOfDayLanguageSource
{
    Q_OBJECT

public:
    static constexpr auto defaultsKey = "plumora.wordOfDayLanguageByUserKey";

    // Loads the stored choices (an entry that is not text is left out). Both outlive the store.
    struct Parts
    {
        UserDefaults& defaults;
        const UserStateModel& userState;
    };

    explicit WordOfDayLanguageStore(Parts parts, QObject* parent = nullptr);
    ~WordOfDayLanguageStore() override;

    // State user key to the raw value of the chosen language, as stored (a raw value a later
    // version wrote is kept, and names no language here).
    const std::map<QString, QString>& languageRawByUserKey() const { return m_languageRawByUserKey; }
    // Stores the choice for the user and writes the whole map.
    void setLanguage(PlumoraWordOfDayLanguage language, const QString& userKey);

    std::optional<QString> wordOfDayLanguageDisplayName() const override;

Q_SIGNALS:
    void languageRawByUserKeyChanged();

private:
    const UserStateModel& m_userState;
    PerUserStore<QString> m_store;
    std::map<QString, QString> m_languageRawByUserKey;
};

} // namespace plumora
