#include "Journeys/Journey.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace plumora::testing {

std::optional<QVariant> Journey::localBackendValue(const QString& statement) const
{
    const QString connection = QStringLiteral("journey-backend-value");
    std::optional<QVariant> value;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(localBackendDatabase());
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(statement) && query.next())
                value = query.value(0);
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

std::string Journey::accountUserKey() const
{
    const std::optional<QVariant> id = localBackendValue(QStringLiteral("SELECT id FROM auth_users"));
    return id ? id->toString().toUpper().toStdString() : std::string();
}

QString Journey::defaultsFile() const
{
    return m_desktop->environment().value(QStringLiteral("HOME")) +
           QStringLiteral("/.config/Fablewisp/defaults.json");
}

Json Journey::readDefaults() const
{
    QFile file(defaultsFile());
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    try {
        return parseJson(file.readAll());
    } catch (const std::exception&) {
        return Json::object();
    }
}

void Journey::writeDefaults(const Json& defaults) const
{
    QSaveFile file(defaultsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(defaults.dump()));
    ASSERT_TRUE(file.commit());
}

} // namespace plumora::testing
