#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace plumora {

// The backdrop's clip decoded once: one picture per shown slot of the clip, collected from a
// playing video until every slot of a whole pass is held, then shown in a loop without a decoder.
// Collection may begin anywhere in the clip (a player resuming where it stopped) and have gaps
// (frames a late decoder dropped, a seek): the clip starting again tells its length, and the
// pictures missing after the second start are taken from the slot before them.
class MenuBackdropFrameLoop
{
public:
    // Takes the picture of `slot`; returns whether it shows now (a new slot, or the clip started
    // again). A slot already held keeps its first picture, so its frame need not be converted:
    // a null picture then stands for it.
    bool take(qint64 slot, QImage picture);
    bool holds(qint64 slot) const;

    // Every slot of a pass is held: the player can go.
    bool isComplete() const { return m_complete; }
    // Slots in a pass, once the clip started again; 0 before.
    qint64 length() const { return m_length; }
    // The picture shown now: the last one taken or stepped to. Null before the first.
    const QImage& shown() const;
    std::optional<qint64> shownSlot() const { return m_shown; }
    // Steps a complete loop to its next slot, back to the first after the last.
    void step();
    // Drops every picture: the next one taken starts a new collection.
    void clear();

private:
    void noteStartAgain();
    void fillGapsFromTheSlotBefore();
    qint64 heldCount() const;

    std::vector<QImage> m_pictures;
    std::optional<qint64> m_shown;
    std::optional<qint64> m_lastTaken;
    qint64 m_length = 0;
    int m_startsAgain = 0;
    bool m_complete = false;
};

} // namespace plumora
