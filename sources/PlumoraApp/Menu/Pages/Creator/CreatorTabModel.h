#pragma once

#include "PlumoraApp/Menu/Pages/Creator/CreatorChoicePick.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorMobilityCardModel.h"
#include "PlumoraApp/Menu/Pages/Creator/CreatorTabCards.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CompanionInspector;
class CompanionSceneModel;
class CreatorParts;
class CreatorQueueModel;
class DesktopAutonomyController;

// The creator tab's page model: its cards, the one trigger delay every card shares, what the
// pickers list for the active companion, and the actions the cards' tiles run, each through the
// studio's trigger so the countdown applies (stops act at once). The cards' own view state
// lives in their view models and goes with the page, except the message card's typed line,
// which stays here: the page's views go when the panel has stayed closed.
class CreatorTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the creator page's parts")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Creator/CreatorQueueModel.h")
    Q_PROPERTY(QList<plumora::CreatorTabCard> cards READ cards CONSTANT)
    Q_PROPERTY(double delaySeconds READ delaySeconds NOTIFY delayChanged)
    Q_PROPERTY(QString delayText READ delayText NOTIFY delayChanged)
    Q_PROPERTY(QString delayAccessibilityValue READ delayLabel NOTIFY delayChanged)
    Q_PROPERTY(bool countdownActive READ countdownActive NOTIFY delayChanged)
    Q_PROPERTY(QString companionName READ companionName NOTIFY choicesChanged)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> animationChoices READ animationChoices NOTIFY choicesChanged)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> eventChoices READ eventChoices NOTIFY choicesChanged)
    Q_PROPERTY(
        QList<plumora::CreatorChoiceRow> queueEventChoices READ queueEventChoices NOTIFY choicesChanged)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> activityChoices READ activityChoices NOTIFY choicesChanged)
    Q_PROPERTY(QList<plumora::CreatorChoiceRow> windowChoices READ windowChoices NOTIFY choicesChanged)
    // "Running: Sit On Couch" while an activity started here runs; empty otherwise.
    Q_PROPERTY(QString runningActivityText READ runningActivityText NOTIFY activityChanged)
    Q_PROPERTY(bool queuePlaying READ queuePlaying NOTIFY queuePlayingChanged)
    // The message card's draft, kept as typed while the panel closes and opens; its parts empty
    // it when the person turns to another tab.
    Q_PROPERTY(plumora::CreatorMessageCardModel* message READ message CONSTANT)

public:
    struct Parts
    {
        CreatorParts& creator;
        DesktopAutonomyController& autonomy;
        // Plays a clip on the figure as the inspector does, with its status line.
        CompanionInspector& inspector;
        // Its pack and scene changes change what the pickers list.
        CompanionSceneModel& scene;
    };
    explicit CreatorTabModel(const Parts& parts, QObject* parent = nullptr);

    QList<CreatorTabCard> cards() const { return creatorTabCards(); }

    double delaySeconds() const;
    // Stores the whole seconds; a value that rounds to 0 or less also cancels a pending trigger.
    Q_INVOKABLE void setDelaySeconds(double seconds);
    QString delayLabel() const;
    // The delay row's right-hand text: the countdown while it runs, else the delay.
    QString delayText() const;
    bool countdownActive() const;

    QString companionName() const;
    QList<CreatorChoiceRow> animationChoices() const;
    QList<CreatorChoiceRow> eventChoices() const;
    QList<CreatorChoiceRow> queueEventChoices() const;
    QList<CreatorChoiceRow> activityChoices() const;
    QList<CreatorChoiceRow> windowChoices() const;
    QString runningActivityText() const;
    bool queuePlaying() const;

    // The lists follow the live state; windows come and go without a signal, so the shown page
    // asks again now and then.
    Q_INVOKABLE void refreshChoices();

    Q_INVOKABLE void playAnimation(const QString& name);
    Q_INVOKABLE void triggerEvent(const QString& choiceID);
    Q_INVOKABLE void startActivity(const QString& familyID);
    // At once: the running activity winds down; a pending trigger stays.
    Q_INVOKABLE void stopActivity();
    Q_INVOKABLE void sayLine(const QString& draft);
    Q_INVOKABLE void moveToFloor(double progress, const QString& gait);
    Q_INVOKABLE void moveToWindow(const QString& windowChoiceID, double progress, const QString& style);
    // Plays what the queue holds at the press; later edits do not change it.
    Q_INVOKABLE void playQueue(plumora::CreatorQueueModel* queue);
    Q_INVOKABLE void stopQueue();

    CreatorParts& creator() const { return m_parts.creator; }
    CreatorMessageCardModel* message() { return &m_message; }

Q_SIGNALS:
    void delayChanged();
    void choicesChanged();
    void activityChanged();
    void queuePlayingChanged();

private:
    Parts m_parts;
    CreatorMessageCardModel m_message;
};

} // namespace plumora
