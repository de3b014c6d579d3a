#pragma once

#include <QObject>
#include <QString>

namespace plumora {

class MenuRoutingModel;
class UserDefaults;

// Brings the release notes over the tabs once per version: the first time the panel opens for a
// person with the companion's features unlocked, in a version other than the one whose notes they
// last saw. A first install only records its version, since it has nothing new to tell; a build
// without a version never announces.
class ReleaseNotesAnnouncement : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        UserDefaults& defaults;
        MenuRoutingModel& menu;
        // The running build's short version; empty for a build without one.
        QString appVersion;
    };

    // The version whose notes were last shown (or the first installed one).
    static constexpr auto seenVersionKey = "plumora.releaseNotesSeenVersion";

    explicit ReleaseNotesAnnouncement(const Parts& parts, QObject* parent = nullptr);

private:
    void menuPresentedChanged();

    Parts m_parts;
};

} // namespace plumora
