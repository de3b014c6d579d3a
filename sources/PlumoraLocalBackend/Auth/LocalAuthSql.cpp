#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QCryptographicHash>
#include <QSqlError>

namespace plumora::LocalAuthSql {

QSqlQuery run(const QSqlDatabase& database, const QString& statement, const QVariantList& values,
              const char* step)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw LocalStoreError(std::string(step) + ": " + query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw LocalStoreError(std::string(step) + ": " + query.lastError().text().toStdString());
    return query;
}

QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeFrom(const QVariant& text)
{
    if (text.isNull())
        return {};
    return QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
}

QString secretDigest(const QString& secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace plumora::LocalAuthSql
