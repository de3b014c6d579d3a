#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <algorithm>

namespace plumora {

bool MenuBackdropFrameLoop::take(qint64 slot, QImage picture)
{
    if (isComplete() || slot < 0 || picture.isNull() || holds(slot))
        return false;
    if (slot >= qint64(m_pictures.size()))
        m_pictures.resize(size_t(slot) + 1);
    m_pictures[size_t(slot)] = std::move(picture);
    if (m_shown || slot != m_firstShown)
        return false;
    m_shown = slot;
    return true;
}

bool MenuBackdropFrameLoop::holds(qint64 slot) const
{
    return slot >= 0 && slot < qint64(m_pictures.size()) && !m_pictures[size_t(slot)].isNull();
}

bool MenuBackdropFrameLoop::end(qint64 length)
{
    if (isComplete() || length <= 0 || length < qint64(m_pictures.size()))
        return false;
    m_length = length;
    m_pictures.resize(size_t(m_length));
    fillGapsFromTheSlotBefore();
    if (m_shown)
        return false;
    const qint64 first = m_firstShown < m_length ? m_firstShown : 0;
    if (!holds(first))
        return false;
    m_shown = first;
    return true;
}

const QImage& MenuBackdropFrameLoop::shown() const
{
    static const QImage none;
    return m_shown ? m_pictures[size_t(*m_shown)] : none;
}

bool MenuBackdropFrameLoop::step()
{
    if (!m_shown)
        return false;
    qint64 next = *m_shown + 1;
    if (isComplete())
        next %= m_length;
    if (next == *m_shown || !holds(next))
        return false;
    m_shown = next;
    return true;
}

void MenuBackdropFrameLoop::fillGapsFromTheSlotBefore()
{
    const auto first = std::find_if(m_pictures.begin(), m_pictures.end(),
                                    [](const QImage& picture) { return !picture.isNull(); });
    if (first == m_pictures.end())
        return;
    // Round the clip from the first held picture, so that a gap at its start takes its end.
    const size_t start = size_t(first - m_pictures.begin());
    const QImage* before = &*first;
    for (size_t step = 1; step < m_pictures.size(); ++step) {
        QImage& picture = m_pictures[(start + step) % m_pictures.size()];
        if (picture.isNull())
            picture = *before;
        before = &picture;
    }
}

} // namespace plumora
