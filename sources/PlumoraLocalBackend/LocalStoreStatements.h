#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <QHash>
#include <cstddef>

#include <list>
#include <memory>

namespace plumora {

class LocalStoreStatements;

// A statement of the store's connection while its caller runs it and reads its rows. When it goes
// it is reset, so no read stays open on the database, and handed back to be run again.
class LocalStoreStatement
{
public:
    LocalStoreStatement(LocalStoreStatement&& other) noexcept;
    LocalStoreStatement& operator=(LocalStoreStatement&&) = delete;
    LocalStoreStatement(const LocalStoreStatement&) = delete;
    ~LocalStoreStatement();

    // Binds `values` in order and runs the statement; false when it could not be prepared or
    // SQLite refused it, with lastError() saying why.
    bool exec(const QVariantList& values);
    bool next() { return m_query->next(); }
    QVariant value(int index) const { return m_query->value(index); }
    QSqlError lastError() const { return m_query->lastError(); }
    // Ends the reading early: the rows not read yet are dropped.
    void finish() { m_query->finish(); }

private:
    friend class LocalStoreStatements;
    LocalStoreStatement(QSqlQuery* query, bool* inUse, std::unique_ptr<QSqlQuery> oneOff, bool prepared);

    QSqlQuery* m_query;
    bool* m_inUse; // the kept statement's mark, none for a one-off
    std::unique_ptr<QSqlQuery> m_oneOff;
    bool m_prepared;
};

// The statements one connection runs again and again, each prepared once for its text and only
// reset and bound anew for every run: SQLite's parsing and planning cost more than most of the
// backend's statements take to run. SQLite prepares a kept statement again by itself after a
// schema change, but Qt goes on reading the columns its first run found: a kept statement names
// its columns rather than reading "*". One the driver finalized (the connection was closed,
// perhaps opened again since) is prepared anew here. At most `capacity` are kept, the least recently used
// going first. Used on the connection's thread only; every statement taken goes before this does.
class LocalStoreStatements
{
public:
    LocalStoreStatements(QString connectionName, std::size_t capacity);
    ~LocalStoreStatements();

    LocalStoreStatements(const LocalStoreStatements&) = delete;
    LocalStoreStatements& operator=(const LocalStoreStatements&) = delete;

    // The kept statement for `sql`, prepared when there is none yet. While the kept one is still
    // being read (a caller runs the same text inside its own reading), a one-off is prepared.
    // Throws nothing: a statement that cannot be prepared fails its exec() with SQLite's error.
    LocalStoreStatement take(const QString& sql);

private:
    struct Kept
    {
        QString sql;
        std::unique_ptr<QSqlQuery> query;
        bool inUse = false;
    };
    std::unique_ptr<QSqlQuery> prepare(const QString& sql) const;
    void keep(const QString& sql, std::unique_ptr<QSqlQuery> query);

    QString m_connectionName;
    std::size_t m_capacity;
    // Most recently used first.
    std::list<Kept> m_kept;
    QHash<QString, std::list<Kept>::iterator> m_bySql;
};

} // namespace plumora
