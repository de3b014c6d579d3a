#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>

namespace plumora {

class LocalBackendStore;

// One stored object: its bytes and what a reader is told about them.
struct LocalStoredObject
{
    QString id;
    QString owner; // the writer's user id; null for a guest
    QByteArray contentType;
    QByteArray cacheControl;
    QByteArray bytes;
    QDateTime updatedAt;
};

// The objects of every bucket, in the database's "storage_objects" table, by bucket and name.
// Main thread.
class LocalStorageObjects
{
public:
    explicit LocalStorageObjects(LocalBackendStore& store);

    std::optional<LocalStoredObject> find(const QString& bucket, const QString& path) const;

    enum class PutResult { stored, duplicate };
    // Stores `object` (its id is ignored) under `bucket` and `path`. An existing object is
    // replaced only when `replace`, keeping its id; otherwise the answer is duplicate and
    // nothing changes. `id` receives the object's id when stored.
    PutResult put(const QString& bucket, const QString& path, const LocalStoredObject& object, bool replace,
                  QString* id);
    // False when there was no such object.
    bool remove(const QString& bucket, const QString& path);

    // Every object's bytes by "bucket/path".
    std::map<QString, QByteArray> all() const;

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
