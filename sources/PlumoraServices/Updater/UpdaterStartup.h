#pragma once

#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace plumora {

class FeedUpdateEngine;
class PlumoraDiagnosticsStore;

// The program's one updater, built from this build's facts (BuildInfo), the environment and the
// place the program runs from. The shell wires `updater()` (its "Check for Updates…" command,
// `availability`, `canCheckForUpdates`, the quiet-moment predicate) and calls finishAtExit() once
// the event loop has ended.
class UpdaterStartup
{
public:
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* journal = nullptr;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    explicit UpdaterStartup(Parts parts);
    ~UpdaterStartup();
    UpdaterStartup(const UpdaterStartup&) = delete;
    UpdaterStartup& operator=(const UpdaterStartup&) = delete;

    PlumoraUpdater& updater() { return *m_updater; }

    // Switches to an update that waited for the quit, and relaunches into it when a relaunch was
    // asked for (this call then does not return).
    void finishAtExit(const QStringList& arguments);

private:
    FeedUpdateEngine* m_engine = nullptr;
    std::unique_ptr<PlumoraUpdater> m_updater;
};

} // namespace plumora
