#pragma once

#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class RewardRevealHoldToOpen;
class RewardRevealSession;

// What the reward reveal over the desktop shows of the reveal session: the closed box while it
// waits or is held, then its reward, and nothing once the last reward is put away. Holding the
// box to its end opens it through the session, which marks the grant's reveal opened. The
// reward's texts are those of the last box opened, so a card fading out keeps them. Main
// thread.
class RewardRevealOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The box's press-and-hold.
    Q_PROPERTY(plumora::RewardRevealHoldToOpen* hold READ hold CONSTANT)
    // "box" while the box waits or is held, "reward" while its reward shows, "" otherwise.
    Q_PROPERTY(QString face READ face NOTIFY changed)
    // The reward's headline.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The symbol drawn for the reward.
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY changed)
    // "+25 tokens"; empty when the reward brings none.
    Q_PROPERTY(QString tokenText READ tokenText NOTIFY changed)
    // The accessory's pieces, shown only when the reward knows them.
    Q_PROPERTY(bool hasPartProgress READ hasPartProgress NOTIFY changed)
    // "3 / 5 pieces".
    Q_PROPERTY(QString partProgressText READ partProgressText NOTIFY changed)
    // The share of the pieces held before and after this reward, 0 to 1.
    Q_PROPERTY(double partProgressBefore READ partProgressBefore NOTIFY changed)
    Q_PROPERTY(double partProgressAfter READ partProgressAfter NOTIFY changed)

public:
    struct Parts
    {
        Clock& clock;
        RewardRevealSession& session;
    };

    explicit RewardRevealOverlayModel(Parts parts, QObject* parent = nullptr);
    ~RewardRevealOverlayModel() override;

    RewardRevealHoldToOpen* hold() const { return m_hold; }
    QString face() const;
    QString title() const;
    QString symbolName() const;
    QString tokenText() const;
    bool hasPartProgress() const;
    QString partProgressText() const;
    double partProgressBefore() const;
    double partProgressAfter() const;

    // Puts the shown reward away; the next box follows.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    void followSession();

    RewardRevealSession& m_session;
    RewardRevealHoldToOpen* m_hold;
    std::optional<PlumoraRewardRevealContent> m_reward;
};

} // namespace plumora
