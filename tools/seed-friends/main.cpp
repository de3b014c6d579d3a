// Fills the local backend's database with a signed-up user, many accepted friends and a long chat
// with each, for running the program against a long-used install:
//   fablewisp-seed-friends --email <e-mail> --password <password> [--display-name <name>]
//                          [--friends 300] [--messages 2000] [--database <file>]
// The database defaults to the one the program opens under this HOME; the program must not be
// running. Friends sign in as friend<N>@<the user's domain> with the same password.

#include "FriendsSeed.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"
#include "PlumoraLocalBackend/Secrets/LocalBackendSecrets.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fablewisp-seed-friends"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills the local backend's database with a user, their friends and their chats."));
    parser.addHelpOption();
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("The user's e-mail."),
                                         QStringLiteral("e-mail"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The password of the user and every friend."),
                                            QStringLiteral("password"));
    const QCommandLineOption nameOption(QStringLiteral("display-name"), QStringLiteral("The user's name."),
                                        QStringLiteral("name"), QStringLiteral("Seeded User"));
    const QCommandLineOption friendsOption(QStringLiteral("friends"), QStringLiteral("How many friends."),
                                           QStringLiteral("count"), QStringLiteral("300"));
    const QCommandLineOption messagesOption(QStringLiteral("messages"),
                                            QStringLiteral("How many messages in each friendship."),
                                            QStringLiteral("count"), QStringLiteral("2000"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("The database file (default: the program's)."),
                                            QStringLiteral("path"));
    parser.addOptions(
        {emailOption, passwordOption, nameOption, friendsOption, messagesOption, databaseOption});
    parser.process(application);

    bool friendsIsNumber = false;
    bool messagesIsNumber = false;
    plumora::FriendsSeedPlan plan;
    plan.email = parser.value(emailOption);
    plan.password = parser.value(passwordOption);
    plan.displayName = parser.value(nameOption);
    plan.friends = parser.value(friendsOption).toInt(&friendsIsNumber);
    plan.messagesPerFriend = parser.value(messagesOption).toInt(&messagesIsNumber);
    if (plan.email.isEmpty() || !plan.email.contains(u'@') || plan.password.isEmpty() || !friendsIsNumber ||
        !messagesIsNumber || plan.friends < 0 || plan.messagesPerFriend < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    plan.databasePath = parser.isSet(databaseOption)
                            ? parser.value(databaseOption)
                            : plumora::defaultLocalBackendDatabasePath(plumora::AppPaths::fromEnvironment());
    // The last message a minute ago, as if the chats had gone on until now.
    plan.firstMessageAt =
        QDateTime::currentDateTimeUtc().addSecs(-60 - qint64(plan.friends) * plan.messagesPerFriend);

    try {
        const QString userId = plumora::seedFriends(plan);
        std::printf("%s\n", qPrintable(userId));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fablewisp-seed-friends: %s\n", error.what());
        return 1;
    }
    return 0;
}
