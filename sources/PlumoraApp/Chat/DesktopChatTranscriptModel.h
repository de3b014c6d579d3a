#pragma once

#include "PlumoraApp/Chat/DesktopChatBubble.h"
#include "PlumoraApp/Chat/DesktopChatTranscriptScroll.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class Clock;

// The bubble width of the desktop chat transcript: the narrowest width, in 4-point steps, that
// wraps the text into no more lines than the widest bubble does; never under 54 points (unless
// the row is), 120 for a blank text, 13 points of padding on each side of the text.
namespace DesktopChatTranscriptBubbleSizing {
BubbleSizingConstants constants();
// The text's width inside a bubble of `bubbleWidth`.
double textWidth(double bubbleWidth);
inline constexpr double horizontalPadding = 13;
inline constexpr double verticalPadding = 9;
} // namespace DesktopChatTranscriptBubbleSizing

// The rows of the desktop chat transcript, oldest first, with what each bubble shows: its text
// (a browser report as its first line), its width for the transcript's width, its time and how
// far it fades while the chat rests; and the transcript's inputs the nook sets. Following the
// newest message is the `scroll` part's. Main thread.
class DesktopChatTranscriptModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the chat nook")
    // The transcript's size (the layout's width and height).
    Q_PROPERTY(double layoutWidth READ layoutWidth WRITE setLayoutWidth NOTIFY layoutWidthChanged)
    Q_PROPERTY(double layoutHeight READ layoutHeight WRITE setLayoutHeight NOTIFY layoutHeightChanged)
    // The width of a row, max(layout width − 26, 80), and the widest bubble in it.
    Q_PROPERTY(double rowWidth READ rowWidth NOTIFY layoutWidthChanged)
    Q_PROPERTY(double bubbleMaximumWidth READ bubbleMaximumWidth NOTIFY layoutWidthChanged)
    // Bubbles show their time (a friend's chat).
    Q_PROPERTY(
        bool showsTimestamps READ showsTimestamps WRITE setShowsTimestamps NOTIFY showsTimestampsChanged)
    // The scroll track and thumb show (the pointer is over the transcript).
    Q_PROPERTY(bool showsScrollAffordance READ showsScrollAffordance WRITE setShowsScrollAffordance NOTIFY
                   showsScrollAffordanceChanged)
    // Older bubbles fade (the chat rests).
    Q_PROPERTY(bool isResting READ isResting WRITE setResting NOTIFY isRestingChanged)
    // The activity row shows under the newest bubble, with its label (empty: the dots only).
    Q_PROPERTY(bool showsActivityIndicator READ showsActivityIndicator WRITE setShowsActivityIndicator NOTIFY
                   showsActivityIndicatorChanged)
    Q_PROPERTY(QString activityIndicatorLabel READ activityIndicatorLabel WRITE setActivityIndicatorLabel
                   NOTIFY activityIndicatorLabelChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Following the newest message, the affordance and the jump-to-latest button.
    Q_PROPERTY(plumora::DesktopChatTranscriptScroll* scroll READ scroll CONSTANT)

public:
    enum Roles {
        BubbleIDRole = Qt::UserRole + 1,
        // "user", "companion", "status" or "toolNote".
        RoleNameRole,
        // What the bubble shows: the message, or a browser report's first line.
        DisplayTextRole,
        IsBrowserReportRole,
        // The bubble's width and its text's width inside it.
        BubbleWidthRole,
        TextWidthRole,
        // The creation time in the locale's short time format.
        TimestampTextRole,
        // 1 for the newest bubble down to 0.22 while resting; 1 for all otherwise.
        RestingOpacityRole,
    };

    // `measurer` lays bubble text out as the view's Text draws it; the idle reset of the scroll
    // runs on `clock`. Both outlive the model.
    DesktopChatTranscriptModel(Clock& clock, BubbleTextMeasurer measurer, QObject* parent = nullptr);
    ~DesktopChatTranscriptModel() override;

    // The bubbles of the current chat target, oldest first. Rows are keyed by bubble id: a
    // bubble kept from before keeps its row.
    void setMessages(const QList<DesktopChatBubble>& messages);
    const QList<DesktopChatBubble>& messages() const { return m_messages; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    double layoutWidth() const { return m_layoutWidth; }
    void setLayoutWidth(double width);
    double layoutHeight() const { return m_layoutHeight; }
    void setLayoutHeight(double height);
    double rowWidth() const;
    double bubbleMaximumWidth() const;
    bool showsTimestamps() const { return m_showsTimestamps; }
    void setShowsTimestamps(bool shows);
    bool showsScrollAffordance() const { return m_showsScrollAffordance; }
    void setShowsScrollAffordance(bool shows);
    bool isResting() const { return m_resting; }
    void setResting(bool resting);
    bool showsActivityIndicator() const { return m_showsActivityIndicator; }
    void setShowsActivityIndicator(bool shows);
    const QString& activityIndicatorLabel() const { return m_activityIndicatorLabel; }
    void setActivityIndicatorLabel(const QString& label);
    DesktopChatTranscriptScroll* scroll() const { return m_scroll.get(); }

    // The bubble width for `text` in a row whose widest bubble is `maximumWidth`.
    double idealBubbleWidth(const std::optional<QString>& text, double maximumWidth) const;
    // What a bubble shows: the text, or for a browser report its first non-empty line without
    // the leading mailbox.
    static QString displayText(const DesktopChatBubble& bubble);
    // The fade of the bubble `distanceFromNewest` bubbles before the newest.
    static double restingOpacity(int distanceFromNewest, bool resting);
    // The whole text of a row (a research note opens its report with it); empty out of range.
    Q_INVOKABLE QString messageText(int row) const;

Q_SIGNALS:
    void layoutWidthChanged();
    void layoutHeightChanged();
    void showsTimestampsChanged();
    void showsScrollAffordanceChanged();
    void isRestingChanged();
    void showsActivityIndicatorChanged();
    void activityIndicatorLabelChanged();
    void countChanged();

private:
    void refreshAllRows(const QList<int>& roles);

    BubbleSizingPolicy m_sizing;
    std::unique_ptr<DesktopChatTranscriptScroll> m_scroll;
    QList<DesktopChatBubble> m_messages;
    double m_layoutWidth = 0;
    double m_layoutHeight = 0;
    bool m_showsTimestamps = false;
    bool m_showsScrollAffordance = false;
    bool m_resting = false;
    bool m_showsActivityIndicator = false;
    QString m_activityIndicatorLabel;
};

} // namespace plumora
