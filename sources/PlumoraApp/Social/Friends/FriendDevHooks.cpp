#include "PlumoraApp/Social/Friends/FriendDevHooks.h"

#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraAppSupport/Clock.h"

#include <QTimeZone>
#include <QUuid>

namespace plumora {

FriendDevHooks::FriendDevHooks(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

void FriendDevHooks::devInjectAcceptedFriend()
{
    PlumoraMenuFriend row;
    row.id = QStringLiteral("dev.injected#") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    row.userID = row.id;
    row.displayName = QStringLiteral("Test Friend");
    row.availability = PlumoraMenuFriendAvailability::online;
    QList<PlumoraMenuFriend> rows = m_parts.roster.menuFriends();
    rows.append(row);
    m_parts.roster.setMenuFriends(rows);
    m_parts.missions.reconcileMissionLedgerStateIfNeeded(m_parts.clock.now(), QTimeZone::systemTimeZone());
}

} // namespace plumora
