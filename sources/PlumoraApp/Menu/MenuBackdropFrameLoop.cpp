#include "PlumoraApp/Menu/MenuBackdropFrameLoop.h"

#include <algorithm>

namespace plumora {

bool MenuBackdropFrameLoop::take(qint64 slot, QImage picture)
{
    if (m_complete || slot < 0 || (picture.isNull() && !holds(slot)))
        return false;
    if (m_lastTaken && slot < *m_lastTaken)
        noteStartAgain();
    m_lastTaken = slot;
    if (slot >= qint64(m_pictures.size()))
        m_pictures.resize(size_t(slot) + 1);
    // A slot past the length a start again told: that start was a seek back, not the clip's end.
    if (m_length > 0 && slot >= m_length)
        m_length = slot + 1;
    QImage& held = m_pictures[size_t(slot)];
    if (held.isNull())
        held = std::move(picture);
    const bool shows = slot != m_shown;
    m_shown = slot;
    if (m_length > 0 && heldCount() == m_length) {
        m_complete = true;
    } else if (m_startsAgain >= 2) {
        fillGapsFromTheSlotBefore();
        m_complete = true;
    }
    return shows;
}

bool MenuBackdropFrameLoop::holds(qint64 slot) const
{
    return slot >= 0 && slot < qint64(m_pictures.size()) && !m_pictures[size_t(slot)].isNull();
}

const QImage& MenuBackdropFrameLoop::shown() const
{
    static const QImage none;
    return m_shown ? m_pictures[size_t(*m_shown)] : none;
}

void MenuBackdropFrameLoop::step()
{
    if (!m_complete || !m_shown)
        return;
    m_shown = (*m_shown + 1) % m_length;
}

void MenuBackdropFrameLoop::clear()
{
    *this = MenuBackdropFrameLoop();
}

void MenuBackdropFrameLoop::noteStartAgain()
{
    ++m_startsAgain;
    if (m_length == 0)
        m_length = qint64(m_pictures.size());
}

void MenuBackdropFrameLoop::fillGapsFromTheSlotBefore()
{
    m_pictures.resize(size_t(m_length));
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

qint64 MenuBackdropFrameLoop::heldCount() const
{
    return std::count_if(m_pictures.begin(),
                         m_pictures.begin() + std::min<qint64>(m_length, qint64(m_pictures.size())),
                         [](const QImage& picture) { return !picture.isNull(); });
}

} // namespace plumora
