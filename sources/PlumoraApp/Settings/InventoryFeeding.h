#pragma once

#include "PlumoraCore/Models/PlumoraCareContract.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class SettingsAccessGate;
class UserStateModel;

// The active companion's name, as the status lines and the sign-in sheet say it.
class InventoryFeedingCompanion
{
public:
    virtual ~InventoryFeedingCompanion();
    virtual QString companionName() const = 0;
};

// Feeding the active companion from the account's food stock: one item goes and the status line
// says what happened. Refusals
// (food not available yet, no account, nothing left) leave the stock as it was. Main thread.
class InventoryFeeding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        const AppSettingsModel& settings;
        AppStatusModel& status;
        UserStateModel& userState;
        // Who may feed; a locked user gets the create-account sheet.
        SettingsAccessGate& gate;
        // Whose name the status line and the sign-in sheet say.
        const InventoryFeedingCompanion& companion;
    };

    // Every part outlives the feeding part.
    explicit InventoryFeeding(const Parts& parts, QObject* parent = nullptr);

    void feedInventoryFood(PlumoraInventoryFood food);

    // "Apple", "Cookie", "Fish", "Cake", "Carrot", "Star Candy".
    static QString displayName(PlumoraInventoryFood food);
    // The symbol its cards and the gift reveal draw for it.
    static QString symbolName(PlumoraInventoryFood food);
    // A snack (cookie, star candy), a light meal (apple, carrot) or a full meal (fish, cake).
    static PlumoraCareAction careAction(PlumoraInventoryFood food);

Q_SIGNALS:
    // The user asked to feed while food is available: an interaction (the quest knock may come
    // now), even when the feeding is then refused.
    void feedAsked();
    // One item was fed; what the meal does for the companion and the day's missions follows.
    void foodFed(PlumoraInventoryFood food);

private:
    QString companionName() const;
    void takeOneFromStock(PlumoraInventoryFood food, qint64 quantity);

    Parts m_parts;
};

} // namespace plumora
