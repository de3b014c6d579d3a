#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace plumora {

class LocalBackendStore;

// One line of a conversation kept for the long-term memory.
struct LocalMemoryEntry
{
    QString role;
    QString content;
    QDateTime eventTime; // when the line was said (UTC)

    bool operator==(const LocalMemoryEntry&) const = default;
};

// The long-term memory's lines per user, in the database's "memory_entries" table. Main thread.
class LocalMemoryStore
{
public:
    explicit LocalMemoryStore(LocalBackendStore& store);

    // Appends `entries` for `userId` in one transaction, noting `storedAt`.
    void append(const QString& userId, const std::vector<LocalMemoryEntry>& entries,
                const QDateTime& storedAt);
    // The user's lines, oldest first.
    std::vector<LocalMemoryEntry> entries(const QString& userId) const;

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
