#pragma once

#include "PlumoraApp/Menu/Pages/Quests/DailyQuestChestModel.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsCardItems.h"
#include "PlumoraApp/Menu/Pages/Quests/WordOfDayPickerModel.h"
#include "PlumoraApp/Rewards/Quests/PlumoraQuestSurfacePresentation.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class Clock;
class ProgressionModel;
class RewardGrantQueue;
class ShopStateModel;
class ShopWalletLoader;
class UserCalendar;
class UserStateModel;
class WordOfDayLanguageStore;

// The quests tab's daily card over the quests presentation: what shows below the header (the
// journey-complete note, the day's quests or the locked guidance), the journey timeline, the
// header count, the rows, the day-done note with its countdown, the day's chest, the balance chip,
// the word-of-the-day picker and the monthly dropdown. Rebuilt when the presentation, the flags
// or the sign-in change. Main thread.
class DailyQuestsCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the quests page")
    // "journeyComplete", "quests" or "guidance".
    Q_PROPERTY(QString dailyContent READ dailyContent NOTIFY changed)
    // The day's set's symbol, title and summary (the journey note and the guidance show them).
    Q_PROPERTY(QString dailySymbol READ dailySymbol NOTIFY changed)
    Q_PROPERTY(QString dailyTitle READ dailyTitle NOTIFY changed)
    Q_PROPERTY(QString dailySummary READ dailySummary NOTIFY changed)
    Q_PROPERTY(
        QQmlListProperty<plumora::DailyQuestCheckpointItem> checkpoints READ checkpointList NOTIFY changed)
    // The journey day the timeline centres when it comes into view; 0: none, it stays at the start.
    Q_PROPERTY(int centredDay READ centredDay NOTIFY changed)
    // The timeline's column of a day and the link before it, in points.
    Q_PROPERTY(double checkpointWidth READ checkpointWidth CONSTANT)
    Q_PROPERTY(double linkWidth READ linkWidth CONSTANT)
    // "2/3": complete quests of all of them, optional ones included.
    Q_PROPERTY(QString headerCount READ headerCount NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<plumora::QuestRowItem> rows READ rowList NOTIFY changed)
    // Every quest is complete or optional.
    Q_PROPERTY(bool allDone READ allDone NOTIFY changed)
    Q_PROPERTY(QString allDoneMessage READ allDoneMessage NOTIFY changed)
    // The day has a chest (its look may still be nothing).
    Q_PROPERTY(bool hasChest READ hasChest NOTIFY changed)
    Q_PROPERTY(bool monthlyShown READ monthlyShown NOTIFY changed)
    Q_PROPERTY(QString monthlyEyebrow READ monthlyEyebrow NOTIFY changed)
    Q_PROPERTY(QString monthlyTitle READ monthlyTitle NOTIFY changed)
    Q_PROPERTY(QString monthlySummary READ monthlySummary NOTIFY changed)
    Q_PROPERTY(QString monthlyDetail READ monthlyDetail NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<plumora::QuestRowItem> monthlyRows READ monthlyRowList NOTIFY changed)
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
        // Reloaded each time the card comes into view; the chip shows what it brings.
        ShopWalletLoader& wallet;
        const RewardGrantQueue& grants;
        const AppSettingsModel& settings;
        const UserStateModel& userState;
        WordOfDayLanguageStore& wordOfDayLanguage;
        ProgressionModel& progression;
        Clock& clock;
        // The user's time zone: the day, its reset and the claim's day are local to it.
        const UserCalendar& calendar;
    };

    // Every part outlives the model.
    explicit DailyQuestsCardModel(Parts parts, QObject* parent = nullptr);
    ~DailyQuestsCardModel() override;

    // Builds the card's facts from the quests presentation; the composition hands in each one.
    void present(const PlumoraQuestSurfacePresentation& presentation);

    QString dailyContent() const { return m_dailyContent; }
    QString dailySymbol() const { return m_dailySymbol; }
    QString dailyTitle() const { return m_dailyTitle; }
    QString dailySummary() const { return m_dailySummary; }
    const QList<DailyQuestCheckpointItem*>& checkpoints() const { return m_checkpoints; }
    QQmlListProperty<DailyQuestCheckpointItem> checkpointList() { return {this, &m_checkpoints}; }
    int centredDay() const { return m_centredDay; }
    static constexpr double checkpointWidth() { return 52; }
    static constexpr double linkWidth() { return 14; }
    // How far the timeline scrolls to centre today's column in a view that wide, kept within the
    // row; 0 without a day to centre.
    Q_INVOKABLE double timelineOffsetCentringToday(double viewWidth) const;
    QString headerCount() const { return m_headerCount; }
    const QList<QuestRowItem*>& rows() const { return m_rows; }
    QQmlListProperty<QuestRowItem> rowList() { return {this, &m_rows}; }
    bool allDone() const { return m_allDone; }
    QString allDoneMessage() const { return m_allDoneMessage; }
    bool hasChest() const { return m_hasChest; }
    bool monthlyShown() const { return m_monthlyShown; }
    QString monthlyEyebrow() const { return m_monthlyEyebrow; }
    QString monthlyTitle() const { return m_monthlyTitle; }
    QString monthlySummary() const { return m_monthlySummary; }
    QString monthlyDetail() const { return m_monthlyDetail; }
    const QList<QuestRowItem*>& monthlyRows() const { return m_monthlyRows; }
    QQmlListProperty<QuestRowItem> monthlyRowList() { return {this, &m_monthlyRows}; }

    bool balanceShown() const;
    int balance() const;
    QString balanceAccessibleName() const;
    DailyQuestChestModel* chest() { return &m_chest; }
    DailyQuestsCountdown* countdown() { return &m_countdown; }
    WordOfDayPickerModel* wordOfDayPicker() { return &m_picker; }

    // The card came into view (the tab was chosen, or chosen again): the wallet is reloaded, an
    // opened chest's panel goes and the countdown ticks while the day-done note shows.
    Q_INVOKABLE void cardShown();
    // A copy that said it was shown left the screen.
    Q_INVOKABLE void cardHidden();

Q_SIGNALS:
    void changed();
    void balanceChanged();

private:
    void rebuild();
    void updateCountdown();

    Parts m_parts;
    DailyQuestChestModel m_chest;
    DailyQuestsCountdown m_countdown;
    WordOfDayPickerModel m_picker;
    // Copies of the card on screen: a page leaving with its transition overlaps the next one.
    int m_viewsShown = 0;
    PlumoraQuestSurfacePresentation m_presentation;

    QString m_dailyContent;
    QString m_dailySymbol;
    QString m_dailyTitle;
    QString m_dailySummary;
    QList<DailyQuestCheckpointItem*> m_checkpoints;
    int m_centredDay = 0;
    QString m_headerCount;
    QList<QuestRowItem*> m_rows;
    bool m_allDone = false;
    QString m_allDoneMessage;
    bool m_hasChest = false;
    bool m_monthlyShown = false;
    QString m_monthlyEyebrow;
    QString m_monthlyTitle;
    QString m_monthlySummary;
    QString m_monthlyDetail;
    QList<QuestRowItem*> m_monthlyRows;
};

} // namespace plumora
