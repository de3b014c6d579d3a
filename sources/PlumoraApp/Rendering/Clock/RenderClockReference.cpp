#include "PlumoraApp/Rendering/Clock/RenderClockReference.h"

namespace plumora {

void RenderClockReference::setDate(const QDateTime& date)
{
    if (date == m_date) {
        m_date = date;
        return;
    }
    m_date = date;
    emit dateChanged(m_date);
}

} // namespace plumora
