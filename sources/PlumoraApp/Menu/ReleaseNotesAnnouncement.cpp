#include "PlumoraApp/Menu/ReleaseNotesAnnouncement.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

ReleaseNotesAnnouncement::ReleaseNotesAnnouncement(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    if (m_parts.appVersion.isEmpty())
        return;
    const QString key = QString::fromLatin1(seenVersionKey);
    if (!m_parts.defaults.string(key))
        m_parts.defaults.setString(key, m_parts.appVersion);
    connect(&m_parts.menu, &MenuRoutingModel::menuPresentedChanged, this,
            &ReleaseNotesAnnouncement::menuPresentedChanged);
}

void ReleaseNotesAnnouncement::menuPresentedChanged()
{
    // Signed out, the panel is the sign-in page: the notes wait until it is the person's own.
    if (!m_parts.menu.menuPresented() || !m_parts.menu.companionFeaturesUnlocked())
        return;
    const QString key = QString::fromLatin1(seenVersionKey);
    if (m_parts.defaults.string(key) == m_parts.appVersion)
        return;
    m_parts.defaults.setString(key, m_parts.appVersion);
    m_parts.menu.setReleaseNotesPresented(true);
}

} // namespace plumora
