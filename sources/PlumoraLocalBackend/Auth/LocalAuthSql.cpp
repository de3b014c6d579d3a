#include "PlumoraLocalBackend/Auth/LocalAuthSql.h"

#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QCryptographicHash>
#include <QSqlError>

namespace plumora::LocalAuthSql {

LocalStoreStatement run(LocalBackendStore& store, const QString& statement, const QVariantList& values,
                        const char* step)
{
    LocalStoreStatement query = store.statement(statement);
    if (!query.exec(values))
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
