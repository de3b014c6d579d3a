#pragma once

#include "PlumoraApp/Menu/Pages/Quests/DailyQuestChestModel.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"
#include "PlumoraApp/Menu/Pages/Quests/WordOfDayPickerModel.h"

#include <QObject>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace plumora {

class AppSettingsModel;
class Clock;
class ProgressionModel;
class RewardGrantQueue;
class ShopStateModel;
class UserStateModel;
class WordOfDayLanguageStore;

// The quests tab's daily card: the token balance chip, the day's chest, the day-done countdown and
// the word-of-the-day picker, over the parts that own the balance, the grants, the flags and the
// claim. Main thread.
class DailyQuestsCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the quests page")
    // The chip shows with the quest reward bundle or the token shop "enabled".
    Q_PROPERTY(bool balanceShown READ balanceShown NOTIFY balanceChanged)
    // The balance with the grants still waiting for the backend, never below 0.
    Q_PROPERTY(int balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(QString balanceAccessibleName READ balanceAccessibleName NOTIFY balanceChanged)
    Q_PROPERTY(plumora::DailyQuestChestModel* chest READ chest CONSTANT)
    Q_PROPERTY(plumora::DailyQuestsCountdown* countdown READ countdown CONSTANT)
    Q_PROPERTY(plumora::WordOfDayPickerModel* wordOfDayPicker READ wordOfDayPicker CONSTANT)

public:
    struct Parts
    {
        const ShopStateModel& shop;
        const RewardGrantQueue& grants;
        const AppSettingsModel& settings;
        const UserStateModel& userState;
        WordOfDayLanguageStore& wordOfDayLanguage;
        ProgressionModel& progression;
        Clock& clock;
        // The user's time zone: the day, its reset and the claim's day are local to it.
        std::function<QTimeZone()> calendar = [] { return QTimeZone::systemTimeZone(); };
    };

    // Every part outlives the model.
    explicit DailyQuestsCardModel(Parts parts, QObject* parent = nullptr);
    ~DailyQuestsCardModel() override;

    bool balanceShown() const;
    int balance() const;
    QString balanceAccessibleName() const;
    DailyQuestChestModel* chest() { return &m_chest; }
    DailyQuestsCountdown* countdown() { return &m_countdown; }
    WordOfDayPickerModel* wordOfDayPicker() { return &m_picker; }

    // The card came into view (the tab was chosen, or chosen again): an opened chest's panel goes.
    Q_INVOKABLE void cardShown();

Q_SIGNALS:
    void balanceChanged();

private:
    Parts m_parts;
    DailyQuestChestModel m_chest;
    DailyQuestsCountdown m_countdown;
    WordOfDayPickerModel m_picker;
};

} // namespace plumora
