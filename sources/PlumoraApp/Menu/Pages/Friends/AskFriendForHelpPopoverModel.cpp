#include "PlumoraApp/Menu/Pages/Friends/AskFriendForHelpPopoverModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

#include <QCollator>
#include <QVariantMap>

#include <algorithm>

namespace plumora {

AskFriendForHelpPopoverModel::AskFriendForHelpPopoverModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.roster, &FriendRoster::menuFriendsChanged, this,
            &AskFriendForHelpPopoverModel::rowsChanged);
    // Each presentation starts with nobody asked; a friend asked before can be asked again.
    connect(m_parts.menu.surfaceState(), &MenuSurfaceState::askFriendPickerAccessoryIDChanged, this, [this] {
        m_asked.clear();
        Q_EMIT rowsChanged();
    });
}

QList<PlumoraMenuFriend> AskFriendForHelpPopoverModel::eligibleFriends(const QList<PlumoraMenuFriend>& roster)
{
    QList<PlumoraMenuFriend> eligible;
    for (const PlumoraMenuFriend& row : roster)
        if (row.availability != PlumoraMenuFriendAvailability::pending)
            eligible.append(row);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(eligible.begin(), eligible.end(),
                     [&](const PlumoraMenuFriend& a, const PlumoraMenuFriend& b) {
                         const bool aOnline = a.availability == PlumoraMenuFriendAvailability::online;
                         const bool bOnline = b.availability == PlumoraMenuFriendAvailability::online;
                         if (aOnline != bOnline)
                             return aOnline;
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
    return eligible;
}

QVariantList AskFriendForHelpPopoverModel::rows() const
{
    QVariantList list;
    for (const PlumoraMenuFriend& row : eligibleFriends(m_parts.roster.menuFriends()))
        list.append(
            QVariantMap{{QStringLiteral("id"), row.id},
                        {QStringLiteral("displayName"), PlumoraPeerText::shown(row.displayName)},
                        {QStringLiteral("online"), row.availability == PlumoraMenuFriendAvailability::online},
                        {QStringLiteral("asked"), m_asked.contains(row.id)}});
    return list;
}

void AskFriendForHelpPopoverModel::ask(const QString& friendID, const QString& accessoryName)
{
    if (m_asked.contains(friendID))
        return;
    const auto row = m_parts.roster.row(friendID);
    if (!row || !m_parts.help.sendHelpRequest(accessoryName, friendID))
        return;
    // The status line stays in the local journal: it names another person.
    m_parts.status.setStatusMessage(QStringLiteral("Asked ") + row->displayName +
                                    QStringLiteral(" for a hand 💛"));
    m_asked.insert(friendID);
    Q_EMIT rowsChanged();
}

void AskFriendForHelpPopoverModel::goToFriends()
{
    m_parts.menu.forceActiveMenuTab(PlumoraMenuTab::friends);
    dismiss();
}

void AskFriendForHelpPopoverModel::dismiss()
{
    m_parts.menu.surfaceState()->setAskFriendPickerAccessoryID(std::nullopt);
}

} // namespace plumora
