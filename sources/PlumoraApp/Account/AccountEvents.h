#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// What the account tells the parts around it, each signal connected by the composition of the
// part that listens. The account's steps emit them; the account model is one of these.
class AccountEvents : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

Q_SIGNALS:
    // The tray's panel should come forward; the shell connects it to its panel.
    void menuPanelShowRequested();
    // The signed-in account was locked (blocked, or held for the access repair) while its
    // identity stays: its friends state must start over all the same.
    void friendsStateResetRequested();
    // The rewards: send the signed-in user's pending reward grants to the backend; settle the
    // ember streak for `now`, greet with its warm line when one is waiting and rebuild the
    // reward reveals; forget the runtime state of the user who left (what is stored stays).
    void rewardGrantsDrainRequested();
    void engagementReconcileRequested(const QDateTime& now);
    void engagementSignOutResetRequested();
    // The progression's sync with the backend: cancel what runs, then load and reconcile the
    // current user's state (for a guest only cancel); cancel the running load and reconcile
    // and every waiting push.
    void progressionSyncRequested();
    void progressionSyncCancelRequested();
    // The cloud integrations: a signed-in profile was applied, arm them when their feature is
    // on; the user signed out or the account is blocked, disarm and forget the user's list.
    void integrationsStartRequested();
    void integrationsStopRequested();
};

} // namespace plumora
