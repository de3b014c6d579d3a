#pragma once

#include "PlumoraApp/Menu/Pages/Friends/FriendsPageRules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppStatusModel;
class FriendRequestResponses;
class FriendRequests;
class FriendRoster;
class Pasteboard;

// The friends card's add-or-remove-by-ID panel and its own-ID chip: the typed ID and what it
// matches on the roster, the mode's look, the removal confirmation and the copy of the user's
// own public ID. Every decision and backend call is the friends requests'; this only reads them.
class FriendsAddPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    Q_PROPERTY(bool presented READ presented NOTIFY changed)
    // The field's text; an edit forgets the last refusal.
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(bool requestInFlight READ requestInFlight NOTIFY changed)
    // "noMatch", "existingFriend" or "pendingMatch".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    // Colours are roles ("accentA", "destructiveTint", "warmTint", "secondaryText").
    Q_PROPERTY(QString rimColour READ rimColour NOTIFY changed)
    Q_PROPERTY(double rimOpacity READ rimOpacity NOTIFY changed)
    Q_PROPERTY(QString buttonSymbol READ buttonSymbol NOTIFY changed)
    Q_PROPERTY(QString buttonColour READ buttonColour NOTIFY changed)
    Q_PROPERTY(QString buttonAccessibilityLabel READ buttonAccessibilityLabel NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(double buttonFillOpacity READ buttonFillOpacity NOTIFY changed)
    Q_PROPERTY(double buttonRimOpacity READ buttonRimOpacity NOTIFY changed)
    // The line under the entry row: the hint, the error, or what the match is.
    Q_PROPERTY(QString lineSymbol READ lineSymbol NOTIFY changed)
    Q_PROPERTY(QString lineText READ lineText NOTIFY changed)
    Q_PROPERTY(QString lineColour READ lineColour NOTIFY changed)
    Q_PROPERTY(bool lineIsError READ lineIsError NOTIFY changed)
    // "Remove <name> from your friends?" shows while a removal waits for its answer.
    Q_PROPERTY(bool removalShown READ removalShown NOTIFY changed)
    Q_PROPERTY(QString removalQuestion READ removalQuestion NOTIFY changed)
    // The user's own public ID; the chip shows only with both its parts.
    Q_PROPERTY(bool ownIDShown READ ownIDShown NOTIFY changed)
    Q_PROPERTY(QString ownID READ ownID NOTIFY changed)

public:
    struct Parts
    {
        FriendRequests& requests;
        FriendRequestResponses& responses;
        const FriendRoster& roster;
        const AccessModel& access;
        AppStatusModel& status;
        Pasteboard& pasteboard;
    };
    explicit FriendsAddPanelModel(const Parts& parts, QObject* parent = nullptr);

    bool presented() const;
    QString draft() const;
    void setDraft(const QString& draft);
    bool requestInFlight() const;
    FriendsAddPanelLook look() const;
    QString mode() const;
    QString rimColour() const { return look().rimColour; }
    double rimOpacity() const { return look().rimOpacity; }
    QString buttonSymbol() const { return look().buttonSymbol; }
    QString buttonColour() const { return look().buttonColour; }
    QString buttonAccessibilityLabel() const { return look().buttonAccessibilityLabel; }
    bool buttonEnabled() const { return look().buttonEnabled; }
    double buttonFillOpacity() const { return look().buttonFillOpacity; }
    double buttonRimOpacity() const { return look().buttonRimOpacity; }
    QString lineSymbol() const { return look().lineSymbol; }
    QString lineText() const { return look().lineText; }
    QString lineColour() const { return look().lineColour; }
    bool lineIsError() const { return look().lineIsError; }
    std::optional<PlumoraMenuFriend> removalCandidate() const;
    bool removalShown() const { return removalCandidate().has_value(); }
    QString removalQuestion() const;
    QString ownID() const;
    bool ownIDShown() const { return !ownID().isEmpty(); }

    // The header capsule.
    Q_INVOKABLE void toggle();
    // The action button and Return in the field: the requests decide (a disabled button's mode
    // still reaches them through Return).
    Q_INVOKABLE void submit();
    Q_INVOKABLE void confirmRemoval();
    Q_INVOKABLE void cancelRemoval();
    // Replaces the clipboard with the own ID as plain text.
    Q_INVOKABLE void copyOwnID();

Q_SIGNALS:
    void changed();

private:
    Parts m_parts;
};

} // namespace plumora
