#pragma once

#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"
#include "PlumoraAppSupport/PerUserStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace plumora {

class PlumoraDiagnosticsStore;
class UserDefaults;
class UserStateModel;

// Every user's nook of every companion, kept on this computer only under
// "plumora.nookCustomizationStateByUserKey". States are read through the current user's state
// key and changed only through updateNookCustomizationState(), which drops a guest's changes and
// writes the whole map after each real one.
class NookCustomizationStore : public QObject
{
    Q_OBJECT

public:
    static inline const QString defaultsKey = QStringLiteral("plumora.nookCustomizationStateByUserKey");
    using ByCompanionID = std::map<QString, PlumoraCompanionNookCustomizationState>;
    using StateByUserKey = std::map<QString, ByCompanionID>;

    // Loads the stored map state by state: a state that cannot be read is left out (and, with
    // `diagnostics`, journalled) and its raw value kept aside before the first write over it.
    struct Parts
    {
        UserDefaults& defaults;
        UserStateModel& userState;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    explicit NookCustomizationStore(Parts parts, QObject* parent = nullptr);
    ~NookCustomizationStore() override;

    const StateByUserKey& nookCustomizationStateByUserKey() const
    {
        return m_nookCustomizationStateByUserKey;
    }
    // The current user's state of the companion; the fresh state for a guest or a companion
    // without one.
    PlumoraCompanionNookCustomizationState nookCustomizationState(const QString& companionID) const;
    // The scene the state shows: its selected scene when the companion may use it, else the
    // companion's own room, else the default scene.
    static PlumoraNookScene resolvedNookScene(const QString& companionID,
                                              const PlumoraCompanionNookCustomizationState& state);
    // Applies `update` to the companion's state and stores it when it changed; a guest's change
    // is dropped.
    void
    updateNookCustomizationState(const QString& companionID,
                                 const std::function<void(PlumoraCompanionNookCustomizationState&)>& update);

    // The companion every nook operation works on and its state and scene.
    QString activeCompanionID() const;
    PlumoraCompanionNookCustomizationState activeNookState() const;
    PlumoraNookScene activeNookScene() const;
    // Who is signed in; none for a guest.
    bool hasUser() const;

Q_SIGNALS:
    void nookCustomizationStateByUserKeyChanged();
    // The active scene or state may differ: a change, another user or another companion.
    void activeNookChanged();

private:
    void persistNookCustomizationStateByUserKey();

    UserStateModel& m_userState;
    PerUserStore<ByCompanionID> m_store;
    StateByUserKey m_nookCustomizationStateByUserKey;
};

} // namespace plumora
