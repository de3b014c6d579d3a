#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// One entry of a stored map that could not be read and was left out.
struct PerUserEntryProblem
{
    QStringList path; // keys from the outside in: the state user key, then the companion ID, ...
    QString reason;   // what was wrong, naming the member at fault inside the entry
    bool operator==(const PerUserEntryProblem&) const = default;
};

// The part of every per-user store that does not depend on the value type: the defaults key,
// what the last load could not read, keeping unreadable data aside, and writing.
class PerUserStoreBase
{
public:
    const QString& key() const { return m_key; }
    // Entries the last load() left out (an empty path: the whole value was of another kind).
    const std::vector<PerUserEntryProblem>& problems() const { return m_problems; }
    // The last load found data it could not fully read. Before the first write over it, its raw
    // value is kept under "<key>.unreadable" (or "<key>.unreadable.2", ... when that name
    // already holds other data), so a write never destroys what a later version might read.
    bool holdsUnreadableData() const { return m_unreadable != nullptr; }
    // Forgets the key (the legacy layout, once moved).
    void remove();

protected:
    PerUserStoreBase(UserDefaults& defaults, QString key);
    ~PerUserStoreBase();
    // Starts a load: the stored value when it is an object; absent when there is none or it
    // is of another kind (then noted as unreadable).
    std::optional<Json> beginLoad();
    void finishLoad(const Json& raw);
    void writeJson(Json value);
    std::optional<IoError> writeJsonNow(Json value);

    std::vector<PerUserEntryProblem> m_problems;

private:
    void keepUnreadableAside();

    UserDefaults* m_defaults;
    QString m_key;
    std::unique_ptr<Json> m_unreadable; // held apart so this header needs no JSON library
};

// One map stored under one user-defaults key as a JSON object: state user key → Value, where
// Value is the record itself (account state) or companion ID → record (companion state), or
// any other value the record coder knows. Used for every "...ByUserKey" key, and for the older
// maps keyed by companion ID alone.
//
// The coding of load() and write() is in PerUserStoreCoding.h, which the source file that calls
// them includes; a header holding a store needs only this one.
//
// Loading decodes entry by entry, per user and then per companion: one damaged entry is left
// out and reported (problems()), never taking the other users' or companions' entries with it.
template <typename Value> class PerUserStore : public PerUserStoreBase
{
public:
    using Map = std::map<QString, Value>;

    PerUserStore(UserDefaults& defaults, QString key) : PerUserStoreBase(defaults, std::move(key)) {}

    // The stored map, without what could not be read; empty when nothing is stored.
    Map load();

    // Replaces the stored map. The file follows within the defaults' flush interval; a failed
    // write is reported there (UserDefaults::writeProblem).
    void write(const Map& map);
    // Replaces the stored map and writes the file now: the failure, when the file could not be
    // written. Used where something may be removed only once this map is on disk.
    std::optional<IoError> writeNow(const Map& map);
};

} // namespace plumora
