#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace plumora {

FriendsAddPanelLook friendsAddPanelLook(const std::optional<PlumoraMenuFriend>& match, bool requestInFlight,
                                        const std::optional<PlumoraFriendRequestError>& lastError)
{
    FriendsAddPanelLook look;
    if (!match) {
        look.mode = FriendsAddPanelMode::noMatch;
        look.rimColour = QStringLiteral("accentA");
        look.buttonSymbol = QStringLiteral("paperplane.fill");
        look.buttonColour = QStringLiteral("accentA");
        look.buttonAccessibilityLabel = QStringLiteral("Send friend request");
        look.buttonEnabled = !requestInFlight;
        if (lastError) {
            look.lineSymbol = QStringLiteral("exclamationmark.triangle");
            look.lineText = userFacingMessage(*lastError);
            look.lineColour = QStringLiteral("destructiveTint");
            look.lineIsError = true;
        } else {
            look.lineText = QStringLiteral("Your friend can find their Fablewisp ID in Settings > User.");
            look.lineColour = QStringLiteral("secondaryText");
        }
    } else if (match->availability != PlumoraMenuFriendAvailability::pending) {
        look.mode = FriendsAddPanelMode::existingFriend;
        look.rimColour = QStringLiteral("destructiveTint");
        look.rimOpacity = 0.35;
        look.buttonSymbol = QStringLiteral("person.badge.minus");
        look.buttonColour = QStringLiteral("destructiveTint");
        look.buttonAccessibilityLabel = QStringLiteral("Remove friend");
        look.buttonEnabled = !requestInFlight;
        look.lineSymbol = QStringLiteral("exclamationmark.circle");
        look.lineText =
            PlumoraPeerText::shown(match->displayName) + QStringLiteral(" is already your friend");
        look.lineColour = QStringLiteral("destructiveTint");
    } else {
        look.mode = FriendsAddPanelMode::pendingMatch;
        look.rimColour = QStringLiteral("warmTint");
        look.rimOpacity = 0.28;
        look.buttonSymbol = QStringLiteral("clock.arrow.circlepath");
        look.buttonColour = QStringLiteral("warmTint");
        look.buttonAccessibilityLabel = QStringLiteral("Send friend request");
        look.buttonEnabled = false;
        look.lineSymbol = QStringLiteral("clock");
        look.lineText = QStringLiteral("Request to ") + PlumoraPeerText::shown(match->displayName) +
                        QStringLiteral(" is already pending");
        look.lineColour = QStringLiteral("secondaryText");
    }
    const bool dimmed = look.mode == FriendsAddPanelMode::pendingMatch || requestInFlight;
    look.buttonFillOpacity = dimmed ? 0.45 : 1.0;
    look.buttonRimOpacity = dimmed ? 0.22 : 0.34;
    return look;
}

FriendStatusLineKind friendStatusLineKind(const PlumoraMenuFriend& row)
{
    if (row.isOutboundPending())
        return FriendStatusLineKind::requestSent;
    if (row.isInboundPending())
        return FriendStatusLineKind::wantsToBeFriends;
    return FriendStatusLineKind::presence;
}

bool showsAcceptAction(const PlumoraMenuFriend& row)
{
    return row.isInboundPending();
}

QString withdrawActionTitle(const PlumoraMenuFriend& row)
{
    return row.isInboundPending() ? QStringLiteral("Decline") : QStringLiteral("Cancel");
}

FriendGiftTileState friendGiftTileState(bool inFlight, double cooldownRemaining)
{
    if (inFlight)
        return FriendGiftTileState::inFlight;
    if (cooldownRemaining > 0)
        return FriendGiftTileState::coolingDown;
    return FriendGiftTileState::available;
}

QString friendGiftAccessibilityLabel(FriendGiftTileState state, const QString& name,
                                     const QString& cooldownLabel)
{
    switch (state) {
    case FriendGiftTileState::inFlight:
        return QStringLiteral("Sending gift to ") + name;
    case FriendGiftTileState::coolingDown:
        return QStringLiteral("Gift to ") + name + QStringLiteral(" available in ") + cooldownLabel;
    case FriendGiftTileState::available:
        break;
    }
    return QStringLiteral("Send gift to ") + name;
}

QString friendGiftAccessibilityValue(FriendGiftTileState state, const QString& cooldownLabel)
{
    switch (state) {
    case FriendGiftTileState::inFlight:
        return QStringLiteral("In progress");
    case FriendGiftTileState::coolingDown:
        return QStringLiteral("Available in ") + cooldownLabel;
    case FriendGiftTileState::available:
        break;
    }
    return QStringLiteral("Available");
}

QString friendUnreadBadgeText(qint64 count)
{
    if (count <= 0)
        return {};
    return count <= 9 ? QString::number(count) : QStringLiteral("9+");
}

double friendUnreadBadgeSidePadding(qint64 count)
{
    return count >= 10 ? 4 : 0;
}

QString friendUnreadAccessibilityValue(qint64 count)
{
    if (count <= 0)
        return QStringLiteral("No unread messages");
    return QLocale().toString(count) + QStringLiteral(" unread ") +
           (count == 1 ? QStringLiteral("message") : QStringLiteral("messages"));
}

FriendStreakTier friendStreakTier(qint64 giftStreak)
{
    if (giftStreak >= 7)
        return FriendStreakTier::warm;
    if (giftStreak >= 3)
        return FriendStreakTier::active;
    if (giftStreak >= 1)
        return FriendStreakTier::neutral;
    return FriendStreakTier::none;
}

QString friendAvatarLetter(const QString& displayName)
{
    if (displayName.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, displayName);
    const qsizetype end = graphemes.toNextBoundary();
    const QString first = displayName.left(end > 0 ? end : displayName.size());
    // The C locale's rules: the letter does not change with the user's language.
    return QLocale::c().toUpper(first);
}

QColor friendEmojiTrackInk(double glassDepth)
{
    const double d = std::clamp(glassDepth, 0.0, 1.0);
    return QColor::fromRgbF(float(0.1 + 0.8 * d), float(0.14 + 0.8 * d), float(0.2 + 0.79 * d),
                            float(0.22 - 0.02 * d));
}

FriendDraftLengthLine friendDraftLengthLine(const QString& draft)
{
    // What would be sent: the controller sends the draft trimmed.
    const qsizetype length = PlumoraV1FriendsContract::messageLength(draft.trimmed());
    constexpr qsizetype limit = PlumoraV1FriendsContract::messageMaximumLength;
    // From nine tenths of the limit on, so the count is there before it matters.
    if (length * 10 < limit * 9)
        return {};
    const QLocale english(QLocale::English);
    const QString count =
        QStringLiteral("%1 of %2 characters").arg(english.toString(length), english.toString(limit));
    if (length <= limit)
        return {.shown = true, .text = count, .over = false};
    return {.shown = true, .text = count + QStringLiteral(": too long to send"), .over = true};
}

bool showsDeveloperReceiveActions(const PlumoraMenuFriend& row, bool devTabEnabled)
{
    return devTabEnabled && !row.direction && row.id.startsWith(QLatin1String("dev.injected#"));
}

double friendsScrollOffsetShowing(double offset, double viewHeight, double contentHeight, double top,
                                  double bottom)
{
    constexpr double margin = 16;
    double target = offset;
    if (bottom + margin > target + viewHeight)
        target = bottom + margin - viewHeight;
    if (top - margin < target)
        target = top - margin;
    return std::clamp(target, 0.0, std::max(0.0, contentHeight - viewHeight));
}

} // namespace plumora
