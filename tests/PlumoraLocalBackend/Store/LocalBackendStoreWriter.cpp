// local-backend-store-writer <database>: commits rows 0..199 of a table of its own, one
// transaction each, and prints each row's index once its commit returned. Then it waits for its
// standard input to close, so that a kill always finds it holding the database.
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: local-backend-store-writer <database>\n");
        return 2;
    }
    try {
        auto store = plumora::LocalBackendStore::openFile(QString::fromLocal8Bit(argv[1]));
        store->write([&] {
            QSqlQuery(store->database())
                .exec(QStringLiteral(
                    "CREATE TABLE IF NOT EXISTS durability (i INTEGER PRIMARY KEY, payload TEXT)"));
        });
        for (int index = 0; index < 200; ++index) {
            store->write([&] {
                QSqlQuery insert(store->database());
                insert.prepare(QStringLiteral("INSERT INTO durability (i, payload) VALUES (?, ?)"));
                insert.addBindValue(index);
                insert.addBindValue(QString(200, QChar(u'a' + index % 26)));
                if (!insert.exec())
                    throw plumora::LocalStoreError("insert");
            });
            std::printf("%d\n", index);
            std::fflush(stdout);
        }
        std::printf("done\n");
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
