#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace plumora {

// The updater's published state. Only the members of the current kind carry meaning; the others
// stay at their defaults, so equality compares kind and payload.
struct PlumoraUpdateAvailability
{
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(bool userInitiated MEMBER userInitiated CONSTANT)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    enum class Kind {
        checking,       // a check asked for by the user is running
        noUpdate,       // the last check found nothing newer
        available,      // a newer release was found
        readyToInstall, // a newer release is installed beside this one and waits to be switched to
        error,          // the host cannot update, the updater failed to start, or a cycle aborted
        idle,           // nothing has happened yet
    };
    Q_ENUM(Kind)

    Kind kind = Kind::idle;
    bool userInitiated = false; // checking, noUpdate, error
    QString version;            // available, readyToInstall
    QString message;            // error

    static PlumoraUpdateAvailability checking(bool userInitiated)
    {
        return {Kind::checking, userInitiated, {}, {}};
    }
    static PlumoraUpdateAvailability noUpdate(bool userInitiated)
    {
        return {Kind::noUpdate, userInitiated, {}, {}};
    }
    static PlumoraUpdateAvailability available(QString version)
    {
        return {Kind::available, false, version, {}};
    }
    static PlumoraUpdateAvailability readyToInstall(QString version)
    {
        return {Kind::readyToInstall, false, version, {}};
    }
    static PlumoraUpdateAvailability error(QString message, bool userInitiated)
    {
        return {Kind::error, userInitiated, {}, message};
    }
    static PlumoraUpdateAvailability idle() { return {}; }

    bool operator==(const PlumoraUpdateAvailability&) const = default;
};

} // namespace plumora

Q_DECLARE_METATYPE(plumora::PlumoraUpdateAvailability)
