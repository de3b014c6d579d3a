#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// The errors an update cycle ends with, in the updater's own domain.
inline constexpr const char updateErrorDomain[] = "app.fablewisp.updater";

enum class UpdateErrorCode {
    noUpdateFound = 1001, // the check found nothing newer
    network = 2001,       // the feed or the artifact could not be fetched
    insecureAddress,      // an address that is not https
    malformedFeed,
    tooLarge,       // more bytes than the feed or the cap allows
    lengthMismatch, // the body ended short of, or disagreed with, the length announced
    stalled,        // no byte arrived for too long
    badSignature,
    unsafeArchive,
    notNewer, // the artifact's own build is not newer than the running one
    installFailed,
    staleFeed, // a feed past its expiry, or older than one already read
};

struct UpdateError
{
    QString domain = QString::fromLatin1(updateErrorDomain);
    UpdateErrorCode code = UpdateErrorCode::network;
    // For the user: short, no addresses with queries, no paths of the home folder.
    QString message;

    bool isNoUpdate() const
    {
        return domain == QLatin1String(updateErrorDomain) && code == UpdateErrorCode::noUpdateFound;
    }
    bool operator==(const UpdateError&) const = default;
};

// A release the feed offers.
struct UpdateItem
{
    QString displayVersion; // "0.2.0"
    QString version;        // the build number as text, "512"

    bool operator==(const UpdateItem&) const = default;
};

// What the update engine tells its owner. Every call arrives on the main thread.
class UpdateEngineDelegate
{
public:
    virtual ~UpdateEngineDelegate() = default;

    virtual void updateFound(const UpdateItem& item) = 0;
    virtual void noUpdateFound() = 0;
    virtual void updateAborted(const UpdateError& error) = 0;
    // The release is installed beside the running one. `installNow` switches to it and asks for
    // the relaunch; answering true takes charge of calling it, otherwise the engine switches when
    // the application quits.
    virtual bool willInstallOnQuit(const UpdateItem& item, std::function<void()> installNow) = 0;
    // Answering true holds `relaunch` for later; false lets the engine relaunch at once.
    virtual bool shouldPostponeRelaunch(const UpdateItem& item, std::function<void()> relaunch) = 0;
    virtual void willRelaunch() = 0;
};

// The machinery that finds, fetches, checks and installs releases; PlumoraUpdater decides when.
class UpdateEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts the automatic schedule (checks, and downloads where the install allows them).
    // Answers the reason when it cannot start.
    virtual std::optional<QString> start() = 0;
    // A check asked for now, outside the schedule.
    virtual void checkForUpdates() = 0;
    // False while a check, download or install is running.
    virtual bool canCheckForUpdates() const = 0;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};

} // namespace plumora
