#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace plumora {

// Who the seeded user is and how much they hold.
struct FriendsSeedPlan
{
    QString databasePath;
    QString email;
    QString password;
    QString displayName;
    int friends = 300;
    int messagesPerFriend = 2000;
    // When the first message was sent; the rest follow a second apart.
    QDateTime firstMessageAt;
};

// A request the local backend refused; the message names the step and the backend's answer.
class FriendsSeedError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Signs the user and each friend up, makes them friends (the friend asks, the user accepts) and
// sends the messages (the user and the friend in turn), all as requests to the local backend over
// that database, so the rows are the ones the backend writes for its clients. Answers the user's
// id; throws FriendsSeedError, or LocalStoreError when the database cannot be opened (the program
// holds it while it runs).
QString seedFriends(const FriendsSeedPlan& plan);

} // namespace plumora
