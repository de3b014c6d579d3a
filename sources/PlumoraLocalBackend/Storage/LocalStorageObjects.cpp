#include "PlumoraLocalBackend/Storage/LocalStorageObjects.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace plumora {

namespace {

QSqlQuery prepared(const LocalBackendStore& store, const QString& statement)
{
    QSqlQuery query(store.database());
    if (!query.prepare(statement))
        throw LocalStoreError("storage: a statement cannot be prepared: " +
                              query.lastError().text().toStdString());
    return query;
}

void execute(QSqlQuery& query, const char* step)
{
    if (!query.exec())
        throw LocalStoreError(std::string("storage: ") + step + ": " +
                              query.lastError().text().toStdString());
}

// The driver binds a null byte array as NULL; an empty object is an empty BLOB.
QByteArray blob(const QByteArray& bytes)
{
    return bytes.isNull() ? QByteArray("") : bytes;
}

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

LocalStorageObjects::LocalStorageObjects(LocalBackendStore& store) : m_store(store) {}

std::optional<LocalStoredObject> LocalStorageObjects::find(const QString& bucket, const QString& path) const
{
    QSqlQuery query =
        prepared(m_store, QStringLiteral("SELECT id, owner, content_type, cache_control, bytes, "
                                         "updated_at FROM storage_objects "
                                         "WHERE bucket = ? AND path = ?"));
    query.addBindValue(bucket);
    query.addBindValue(path);
    execute(query, "read an object");
    if (!query.next())
        return std::nullopt;
    LocalStoredObject object;
    object.id = query.value(0).toString();
    object.owner = query.value(1).toString();
    object.contentType = query.value(2).toString().toUtf8();
    object.cacheControl = query.value(3).toString().toUtf8();
    object.bytes = query.value(4).toByteArray();
    object.updatedAt = QDateTime::fromString(query.value(5).toString(), Qt::ISODateWithMs);
    return object;
}

LocalStorageObjects::PutResult LocalStorageObjects::put(const QString& bucket, const QString& path,
                                                        const LocalStoredObject& object, bool replace,
                                                        QString* id)
{
    PutResult result = PutResult::stored;
    m_store.write([&] {
        QSqlQuery existing =
            prepared(m_store, QStringLiteral("SELECT id FROM storage_objects WHERE bucket = ? AND path = ?"));
        existing.addBindValue(bucket);
        existing.addBindValue(path);
        execute(existing, "look for an object");
        if (existing.next()) {
            if (!replace) {
                result = PutResult::duplicate;
                return;
            }
            *id = existing.value(0).toString();
            QSqlQuery update = prepared(m_store, QStringLiteral("UPDATE storage_objects SET owner = ?, "
                                                                "content_type = ?, cache_control = ?, "
                                                                "bytes = ?, updated_at = ? "
                                                                "WHERE bucket = ? AND path = ?"));
            update.addBindValue(object.owner);
            update.addBindValue(QString::fromUtf8(object.contentType));
            update.addBindValue(QString::fromUtf8(object.cacheControl));
            update.addBindValue(blob(object.bytes));
            update.addBindValue(timeText(object.updatedAt));
            update.addBindValue(bucket);
            update.addBindValue(path);
            execute(update, "replace an object");
            return;
        }
        *id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlQuery insert = prepared(m_store, QStringLiteral("INSERT INTO storage_objects (bucket, path, id, "
                                                            "owner, content_type, cache_control, bytes, "
                                                            "created_at, updated_at) "
                                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        insert.addBindValue(bucket);
        insert.addBindValue(path);
        insert.addBindValue(*id);
        insert.addBindValue(object.owner);
        insert.addBindValue(QString::fromUtf8(object.contentType));
        insert.addBindValue(QString::fromUtf8(object.cacheControl));
        insert.addBindValue(blob(object.bytes));
        insert.addBindValue(timeText(object.updatedAt));
        insert.addBindValue(timeText(object.updatedAt));
        execute(insert, "store an object");
    });
    return result;
}

bool LocalStorageObjects::remove(const QString& bucket, const QString& path)
{
    bool removed = false;
    m_store.write([&] {
        QSqlQuery query =
            prepared(m_store, QStringLiteral("DELETE FROM storage_objects WHERE bucket = ? AND path = ?"));
        query.addBindValue(bucket);
        query.addBindValue(path);
        execute(query, "delete an object");
        removed = query.numRowsAffected() > 0;
    });
    return removed;
}

std::map<QString, QByteArray> LocalStorageObjects::all() const
{
    QSqlQuery query = prepared(m_store, QStringLiteral("SELECT bucket, path, bytes FROM storage_objects"));
    execute(query, "list the objects");
    std::map<QString, QByteArray> objects;
    while (query.next())
        objects[query.value(0).toString() + u'/' + query.value(1).toString()] = query.value(2).toByteArray();
    return objects;
}

} // namespace plumora
