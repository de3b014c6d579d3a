#include "PlumoraApp/Menu/Pages/Settings/SettingsUserSectionModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plumora {

SettingsUserSectionModel::SettingsUserSectionModel(const SettingsUserSectionSources& sources, QObject* parent)
    : QObject(parent), m_sources(sources)
{
    connect(&m_sources.access, &AccessModel::userProfileChanged, this,
            &SettingsUserSectionModel::profileChanged);
    connect(&m_sources.access, &AccessModel::appAccessStateChanged, this,
            &SettingsUserSectionModel::profileChanged);
    connect(&m_sources.surfaceState, &MenuSurfaceState::hoveredControlIDChanged, this,
            &SettingsUserSectionModel::copyHoveredChanged);
}

QString SettingsUserSectionModel::face() const
{
    if (!m_sources.access.userProfile().isAuthenticated)
        return QStringLiteral("guest");
    if (m_sources.access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked)
        return QStringLiteral("blocked");
    return QStringLiteral("editor");
}

QString SettingsUserSectionModel::accountText() const
{
    return m_sources.access.userProfile().email.value_or(QStringLiteral("Connected"));
}

QString SettingsUserSectionModel::blockedMessage() const
{
    return m_sources.access.appAccessBlockedMessage();
}

QString SettingsUserSectionModel::publicID() const
{
    const PlumoraUserProfile& profile = m_sources.access.userProfile();
    if (!profile.plumoraUsername || !profile.plumoraDiscriminator)
        return {};
    return PlumoraV1FriendsContract::idPolicy().canonicalUserID(*profile.plumoraUsername,
                                                                *profile.plumoraDiscriminator);
}

QString SettingsUserSectionModel::publicIDText() const
{
    const QString id = publicID();
    return id.isEmpty() ? QStringLiteral("Pending") : id;
}

QString SettingsUserSectionModel::publicIDCaption() const
{
    return publicID().isEmpty() ? QStringLiteral("Assigning your Fablewisp ID...")
                                : QStringLiteral("Share this with friends so they can add you.");
}

bool SettingsUserSectionModel::copyHovered() const
{
    return m_sources.surfaceState.hoveredControlID() == QString::fromLatin1(copyControlID);
}

void SettingsUserSectionModel::copyPublicID()
{
    const QString id = publicID();
    if (id.isEmpty())
        return;
    QClipboard& clipboard = *QGuiApplication::clipboard();
    clipboard.clear();
    clipboard.setText(id);
    m_sources.status.setStatusMessage(QStringLiteral("Copied your Fablewisp ID"));
}

void SettingsUserSectionModel::setCopyHovered(bool hovered)
{
    if (hovered)
        m_sources.surfaceState.setHoveredControlID(QString::fromLatin1(copyControlID));
    else if (copyHovered())
        m_sources.surfaceState.setHoveredControlID(std::nullopt);
}

} // namespace plumora
