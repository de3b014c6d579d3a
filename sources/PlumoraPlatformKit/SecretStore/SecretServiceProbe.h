#pragma once

#include <QDBusConnection>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace plumora {

// What the session bus says of the freedesktop Secret Service before anything is stored in it.
enum class SecretServiceState {
    // Nobody owns the name and nothing would start it: secrets have nowhere to go but the file.
    absent,
    // It runs but has no default collection: the first write would ask the person for a password
    // for a new keyring.
    noDefaultCollection,
    // It has a default collection.
    ready,
    // It did not answer in time or answered with an error: it may hold entries it cannot give now.
    noAnswer,
};

// Asks the bus (never the service itself) whether the name is owned or can be started, then the
// service for its "default" alias. Both calls are asynchronous with a time-out.
QCoro::Task<SecretServiceState> probeSecretService(QDBusConnection bus, std::chrono::milliseconds timeout);

} // namespace plumora
