#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QColor>
#include <QString>

#include <optional>

namespace plumora {

// What the add-or-remove panel shows for the typed ID: nothing known, a friend already on the
// roster (offered for removal) or a request already waiting.
enum class FriendsAddPanelMode { noMatch, existingFriend, pendingMatch };

// The panel's look and line for one mode. Colours are named by role ("accentA",
// "destructiveTint", "warmTint", "secondaryText"); the view maps them to the palette.
struct FriendsAddPanelLook
{
    FriendsAddPanelMode mode = FriendsAddPanelMode::noMatch;
    // The field's rim: the colour role and its opacity (0 for none).
    QString rimColour;
    double rimOpacity = 0;
    QString buttonSymbol;
    QString buttonColour;
    QString buttonAccessibilityLabel;
    bool buttonEnabled = true;
    // The button's fill and rim opacities (dimmed while disabled by a match or a send).
    double buttonFillOpacity = 1;
    double buttonRimOpacity = 0.34;
    // The line under the entry row: a symbol, a sentence and its colour role.
    QString lineSymbol;
    QString lineText;
    QString lineColour;
    // The line is the error line (not the hint or a match line).
    bool lineIsError = false;
};

// The mode, field, button and line for the draft's match, a send in flight and the last error.
FriendsAddPanelLook friendsAddPanelLook(const std::optional<PlumoraMenuFriend>& match, bool requestInFlight,
                                        const std::optional<PlumoraFriendRequestError>& lastError);

// The one line under a roster row's name.
enum class FriendStatusLineKind { requestSent, wantsToBeFriends, presence };
FriendStatusLineKind friendStatusLineKind(const PlumoraMenuFriend& row);

// The pending action set: Accept (only for a received request), then Decline or Cancel.
bool showsAcceptAction(const PlumoraMenuFriend& row);
QString withdrawActionTitle(const PlumoraMenuFriend& row);

// The gift tile: a send in flight wins over a running cooldown.
enum class FriendGiftTileState { available, inFlight, coolingDown };
FriendGiftTileState friendGiftTileState(bool inFlight, double cooldownRemaining);
QString friendGiftAccessibilityLabel(FriendGiftTileState state, const QString& name,
                                     const QString& cooldownLabel);
QString friendGiftAccessibilityValue(FriendGiftTileState state, const QString& cooldownLabel);

// The unread badge on the Message button: digits up to 9, "9+" from 10 on (with 4 pt side
// padding); no badge at 0.
QString friendUnreadBadgeText(qint64 count);
double friendUnreadBadgeSidePadding(qint64 count);
QString friendUnreadAccessibilityValue(qint64 count);

// The gift streak pill beside an accepted friend's name.
enum class FriendStreakTier { none, neutral, active, warm };
FriendStreakTier friendStreakTier(qint64 giftStreak);

// The avatar's letter: the name's first user-perceived character, upper-cased; empty for none.
QString friendAvatarLetter(const QString& displayName);

// The emoji picker's ring track at a glass depth (held to 0...1), before its 0.2 opacity.
QColor friendEmojiTrackInk(double glassDepth);

// The line under the direct chat's composer that says how long a message may be: none while the
// draft is well within the limit, its length against the limit as it nears it, and why it cannot
// be sent once it is over.
struct FriendDraftLengthLine
{
    bool shown = false;
    QString text;
    // The draft cannot be sent; the line takes the danger colour.
    bool over = false;
};
FriendDraftLengthLine friendDraftLengthLine(const QString& draft);

// The developer's receive buttons: an accepted friend the developer tools added, while the
// developer tab is on.
bool showsDeveloperReceiveActions(const PlumoraMenuFriend& row, bool devTabEnabled);

// The card's scroll offset that shows the part from `top` to `bottom` (in the card) with a margin,
// moving the least from `offset`; a part taller than the view shows its top. Never past either
// end.
double friendsScrollOffsetShowing(double offset, double viewHeight, double contentHeight, double top,
                                  double bottom);

} // namespace plumora
