#include "PlumoraPlatformKit/Calendar/SimTaskStore.h"

#include <qcoro/qcorotask.h>

namespace plumora {

QCoro::Task<std::optional<QString>> SimTaskStore::add(TaskEntry entry)
{
    // A copy: handing the member itself to co_return moves its text out.
    if (m_failure)
        co_return std::optional<QString>(m_failure);
    m_tasks.push_back(std::move(entry));
    co_return std::nullopt;
}

} // namespace plumora
