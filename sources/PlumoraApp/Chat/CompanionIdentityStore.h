#pragma once

#include "PlumoraAppSupport/UserDefaults.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

namespace plumora {

// The names users give in chat: a custom name per companion pack and the user's own name, both
// kept per state user key in the user defaults, so several accounts on one computer keep their
// own. Stored names are never blank and carry no surrounding whitespace. Main thread only.
//
// A stored value that cannot be read is never thrown away: what can be read of it is kept
// (entry by entry), what cannot is reported in loadProblems(), and before the first write over
// it the raw value is copied to the same key with ".unreadable" appended.
class CompanionIdentityStore : public QObject
{
    Q_OBJECT

public:
    // State user key -> pack id -> name.
    using CompanionNames = std::map<QString, std::map<QString, QString>>;
    // State user key -> the user's own name.
    using OwnerNames = std::map<QString, QString>;

    static inline const QString customCompanionNamesKey =
        QStringLiteral("plumora.customCompanionNamesByUserKey");
    static inline const QString ownerNamesKey = QStringLiteral("plumora.ownerNameByUserKey");

    explicit CompanionIdentityStore(UserDefaults& defaults, QObject* parent = nullptr);

    const CompanionNames& customCompanionNamesByUserKey() const { return m_customCompanionNames; }
    const OwnerNames& ownerNamesByUserKey() const { return m_ownerNames; }

    // Stores the trimmed name, replacing an earlier one; a blank name is ignored.
    void setCustomCompanionName(const QString& name, const QString& userKey, const QString& companionID);
    void setOwnerName(const QString& name, const QString& userKey);

    // What could not be read at construction, one sentence each; empty when all was read.
    const QStringList& loadProblems() const { return m_loadProblems; }

Q_SIGNALS:
    // Emitted on every set, even when the stored name was already the same.
    void customCompanionNamesByUserKeyChanged();
    void ownerNamesByUserKeyChanged();

private:
    void persist(const QString& key, const Json& value);

    UserDefaults& m_defaults;
    CompanionNames m_customCompanionNames;
    OwnerNames m_ownerNames;
    QStringList m_loadProblems;
    // Keys whose stored value was not fully read and is not yet saved aside.
    QStringList m_unsavedUnreadableKeys;
};

} // namespace plumora
