#pragma once

#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class DesktopChatModel;
class NookCustomizationStore;
class NookPresentationModel;
class NookRegistrationGate;
class PostHogAnalyticsService;
class ProgressionModel;

// What the user does to the active companion's nook: choosing its scene, placing furniture,
// the slot toggle, clearing a slot and putting the default layout back. Each reports its outcome
// as the status line; a guest is sent to the sign-in page with the account sentence.
class NookCustomizationActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        NookCustomizationStore& store;
        NookPresentationModel& presentation;
        // The nook feature's availability.
        AppSettingsModel& settings;
        AppStatusModel& status;
        // Whether companion features are unlocked for the user.
        AccessModel& access;
        // The companion's name in the sentences.
        DesktopChatModel& companionName;
        // A new scene is care and the day's mission; a placement is the mission.
        ProgressionModel& progression;
        NookRegistrationGate& registrationGate;
        // "nook_customized"; none when analytics is not built.
        PostHogAnalyticsService* analytics = nullptr;
    };

    explicit NookCustomizationActions(Parts parts, QObject* parent = nullptr);
    ~NookCustomizationActions() override;

    static inline const QString featureOffStatus = QStringLiteral("Nooks are coming soon");
    static inline const QString refusedStatus = QStringLiteral("That item does not fit this nook slot");

    // Makes the scene the active companion's nook when the companion may use it.
    Q_INVOKABLE void activateNookScene(const QString& sceneID);
    // Places the item in the slot of the active scene, clearing its duplicates and the slots
    // that lock again.
    Q_INVOKABLE void setNookFurnitureItem(const QString& itemID, const QString& slotID);
    // Places the selected item in the slot when the slot takes it, else clears the slot.
    Q_INVOKABLE void toggleNookSlot(const QString& slotID);
    // Empties a clearable slot of the active scene.
    Q_INVOKABLE void clearNookSlot(const QString& slotID);
    // Gives the active scene its default placements again.
    Q_INVOKABLE void resetActiveNookLayout();
    // Enters or leaves editing mode in the active scene.
    Q_INVOKABLE void toggleNookEditing();
    // Enters editing mode unless it is on (the companion arrived with an edit asked for).
    void startNookEditing();

private:
    // False (and the sign-in page shown) unless companion features are unlocked.
    bool passesRegistrationGate();
    void selectFirstItem(const PlumoraNookScene& scene);

    Parts m_parts;
};

} // namespace plumora
