#include "PlumoraApp/Chat/DesktopChatTranscriptModel.h"

#include "PlumoraApp/Chat/DesktopChatTranscriptScroll.h"
#include "PlumoraAppSupport/Published.h"

#include <QLocale>

#include <algorithm>

namespace plumora {

namespace DesktopChatTranscriptBubbleSizing {

BubbleSizingConstants constants()
{
    return {.smallestWidth = 54,
            .blankWidth = 120,
            .horizontalAllowance = 2 * horizontalPadding,
            .smallestContentWidth = 24};
}

double textWidth(double bubbleWidth)
{
    return std::max(bubbleWidth - 2 * horizontalPadding, 24.0);
}

} // namespace DesktopChatTranscriptBubbleSizing

namespace {

QString transcriptRoleName(DesktopChatBubble::Role role)
{
    switch (role) {
    case DesktopChatBubble::Role::user:
        return QStringLiteral("user");
    case DesktopChatBubble::Role::companion:
        return QStringLiteral("companion");
    case DesktopChatBubble::Role::status:
        return QStringLiteral("status");
    case DesktopChatBubble::Role::toolNote:
        return QStringLiteral("toolNote");
    }
    return QStringLiteral("companion");
}

bool lastIsFromUser(const QList<DesktopChatBubble>& messages)
{
    return !messages.isEmpty() && messages.constLast().role == DesktopChatBubble::Role::user;
}

} // namespace

DesktopChatTranscriptModel::DesktopChatTranscriptModel(Clock& clock, BubbleTextMeasurer measurer,
                                                       QObject* parent)
    : QAbstractListModel(parent),
      m_sizing(DesktopChatTranscriptBubbleSizing::constants(), std::move(measurer)),
      m_scroll(std::make_unique<DesktopChatTranscriptScroll>(clock))
{
}

DesktopChatTranscriptModel::~DesktopChatTranscriptModel() = default;

void DesktopChatTranscriptModel::setMessages(const QList<DesktopChatBubble>& messages)
{
    QList<QUuid> oldIDs;
    QList<QUuid> newIDs;
    for (const DesktopChatBubble& bubble : m_messages)
        oldIDs.append(bubble.id);
    for (const DesktopChatBubble& bubble : messages)
        newIDs.append(bubble.id);
    if (messages == m_messages)
        return;

    if (oldIDs == newIDs) {
        // The same bubbles with new text (a streamed reply): the rows stay, their values change.
        m_messages = messages;
        if (!m_messages.isEmpty())
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_messages.size()) - 1));
        return;
    }

    // Keep the rows of bubbles that stay: drop the ones that went, then add the new ones at the
    // end. A reordering that this cannot express resets the model.
    QList<QUuid> kept;
    for (const QUuid& id : oldIDs)
        if (newIDs.contains(id))
            kept.append(id);
    const bool keptIsPrefix = newIDs.mid(0, kept.size()) == kept;
    if (!keptIsPrefix) {
        beginResetModel();
        m_messages = messages;
        endResetModel();
    } else {
        for (int row = static_cast<int>(m_messages.size()) - 1; row >= 0; --row) {
            if (newIDs.contains(m_messages.at(row).id))
                continue;
            beginRemoveRows({}, row, row);
            m_messages.removeAt(row);
            endRemoveRows();
        }
        const int keptCount = static_cast<int>(m_messages.size());
        for (int row = 0; row < keptCount; ++row)
            m_messages[row] = messages.at(row);
        if (keptCount > 0)
            Q_EMIT dataChanged(index(0), index(keptCount - 1));
        if (messages.size() > keptCount) {
            beginInsertRows({}, keptCount, static_cast<int>(messages.size()) - 1);
            m_messages = messages;
            endInsertRows();
        }
    }
    // Distances from the newest bubble moved: the resting fade follows.
    if (m_resting)
        refreshAllRows({RestingOpacityRole});
    if (oldIDs.size() != newIDs.size())
        Q_EMIT countChanged();
    m_scroll->messagesChanged(m_messages.isEmpty(), lastIsFromUser(m_messages));
}

int DesktopChatTranscriptModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_messages.size());
}

QVariant DesktopChatTranscriptModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const DesktopChatBubble& bubble = m_messages.at(index.row());
    switch (role) {
    case BubbleIDRole:
        return bubble.id.toString(QUuid::WithoutBraces);
    case RoleNameRole:
        return transcriptRoleName(bubble.role);
    case DisplayTextRole:
        return displayText(bubble);
    case IsBrowserReportRole:
        return bubble.kind == DesktopChatBubble::Kind::browserReport;
    case BubbleWidthRole:
        return idealBubbleWidth(bubble.text, bubbleMaximumWidth());
    case TextWidthRole:
        return DesktopChatTranscriptBubbleSizing::textWidth(
            idealBubbleWidth(bubble.text, bubbleMaximumWidth()));
    case TimestampTextRole:
        return bubble.createdAt.isValid()
                   ? QLocale::system().toString(bubble.createdAt.toLocalTime().time(), QLocale::ShortFormat)
                   : QString();
    case RestingOpacityRole:
        return restingOpacity(static_cast<int>(m_messages.size()) - index.row() - 1, m_resting);
    default:
        return {};
    }
}

QHash<int, QByteArray> DesktopChatTranscriptModel::roleNames() const
{
    return {{BubbleIDRole, "bubbleID"},           {RoleNameRole, "roleName"},
            {DisplayTextRole, "displayText"},     {IsBrowserReportRole, "isBrowserReport"},
            {BubbleWidthRole, "bubbleWidth"},     {TextWidthRole, "textWidth"},
            {TimestampTextRole, "timestampText"}, {RestingOpacityRole, "restingOpacity"}};
}

void DesktopChatTranscriptModel::setLayoutWidth(double width)
{
    if (!published::assignValue(m_layoutWidth, width))
        return;
    Q_EMIT layoutWidthChanged();
    refreshAllRows({BubbleWidthRole, TextWidthRole});
}

void DesktopChatTranscriptModel::setLayoutHeight(double height)
{
    if (!published::assignValue(m_layoutHeight, height))
        return;
    Q_EMIT layoutHeightChanged();
    m_scroll->layoutHeightChanged(height);
}

double DesktopChatTranscriptModel::rowWidth() const
{
    return std::max(m_layoutWidth - 26, 80.0);
}

double DesktopChatTranscriptModel::bubbleMaximumWidth() const
{
    return rowWidth() - 18;
}

void DesktopChatTranscriptModel::setShowsTimestamps(bool shows)
{
    if (published::assignValue(m_showsTimestamps, shows))
        Q_EMIT showsTimestampsChanged();
}

void DesktopChatTranscriptModel::setShowsScrollAffordance(bool shows)
{
    if (published::assignValue(m_showsScrollAffordance, shows))
        Q_EMIT showsScrollAffordanceChanged();
}

void DesktopChatTranscriptModel::setResting(bool resting)
{
    if (!published::assignValue(m_resting, resting))
        return;
    Q_EMIT isRestingChanged();
    refreshAllRows({RestingOpacityRole});
}

void DesktopChatTranscriptModel::setShowsActivityIndicator(bool shows)
{
    if (!published::assignValue(m_showsActivityIndicator, shows))
        return;
    Q_EMIT showsActivityIndicatorChanged();
    if (shows)
        m_scroll->activityIndicatorShown(lastIsFromUser(m_messages));
}

void DesktopChatTranscriptModel::setActivityIndicatorLabel(const QString& label)
{
    if (published::assignValue(m_activityIndicatorLabel, label))
        Q_EMIT activityIndicatorLabelChanged();
}

double DesktopChatTranscriptModel::idealBubbleWidth(const std::optional<QString>& text,
                                                    double maximumWidth) const
{
    return m_sizing.idealBubbleWidth(text, maximumWidth);
}

QString DesktopChatTranscriptModel::displayText(const DesktopChatBubble& bubble)
{
    if (bubble.kind != DesktopChatBubble::Kind::browserReport)
        return bubble.text;
    static const QString mailbox = QStringLiteral("\U0001F4EC");
    QString text = bubble.text;
    if (text.startsWith(mailbox))
        text = text.mid(mailbox.size());
    for (const QString& line : text.trimmed().split(QLatin1Char('\n'))) {
        if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
            return trimmed;
    }
    return {};
}

double DesktopChatTranscriptModel::restingOpacity(int distanceFromNewest, bool resting)
{
    if (!resting)
        return 1.0;
    static constexpr double fades[] = {1.0, 0.94, 0.68, 0.44, 0.22};
    return fades[std::clamp(distanceFromNewest, 0, 4)];
}

QString DesktopChatTranscriptModel::messageText(int row) const
{
    return row >= 0 && row < m_messages.size() ? m_messages.at(row).text : QString();
}

void DesktopChatTranscriptModel::refreshAllRows(const QList<int>& roles)
{
    if (!m_messages.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_messages.size()) - 1), roles);
}

} // namespace plumora
