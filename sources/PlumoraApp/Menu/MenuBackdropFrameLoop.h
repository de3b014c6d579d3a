#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace plumora {

// The backdrop's clip decoded once: one picture per shown slot, taken as the decoder sends them,
// shown from the slot the loop was asked to begin at and stepped on the item's own clock. A step
// waits for a slot not sent yet; once the pass's length is known the loop goes round, a slot the
// decoder skipped showing the picture before it.
class MenuBackdropFrameLoop
{
public:
    explicit MenuBackdropFrameLoop(qint64 firstShown = 0) : m_firstShown(firstShown) {}

    // Takes the picture of `slot` (a slot already held keeps its first); returns whether the
    // shown picture changed: the first shown slot arrived.
    bool take(qint64 slot, QImage picture);
    bool holds(qint64 slot) const;
    // The pass is whole and `length` slots long; returns whether the shown picture changed (a
    // first shown slot past the clip's end starts it from its first slot).
    bool end(qint64 length);

    // Every slot of a pass is held.
    bool isComplete() const { return m_length > 0; }
    // Slots in a pass once complete; 0 before.
    qint64 length() const { return m_length; }
    // The picture shown now. Null before the first.
    const QImage& shown() const;
    std::optional<qint64> shownSlot() const { return m_shown; }
    // Steps to the next slot, back to the first after the last of a complete loop; returns
    // whether it moved (the next slot may not have arrived yet).
    bool step();

private:
    void fillGapsFromTheSlotBefore();

    qint64 m_firstShown;
    std::vector<QImage> m_pictures;
    std::optional<qint64> m_shown;
    qint64 m_length = 0;
};

} // namespace plumora
