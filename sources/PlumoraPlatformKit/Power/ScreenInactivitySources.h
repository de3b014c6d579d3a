#pragma once

#include <QSet>
#include <QString>

namespace plumora {

// Merges what several reporters say (each screensaver service, the session lock) into one
// inactive state: inactive while any of them is active.
class ScreenInactivitySources
{
public:
    // Records what `source` now reports; answers whether the merged state changed.
    bool set(const QString& source, bool active);
    bool isInactive() const { return !m_active.isEmpty(); }

private:
    QSet<QString> m_active;
};

} // namespace plumora
