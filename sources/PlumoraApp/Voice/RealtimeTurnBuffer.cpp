#include "PlumoraApp/Voice/RealtimeTurnBuffer.h"

#include <algorithm>

namespace plumora {

void RealtimeTurnBuffer::beginConversation()
{
    pending.clear();
    nextExpectedTurnIndex = 0;
}

std::vector<RealtimeTurnBuffer::Turn> RealtimeTurnBuffer::append(const QString& text, bool isAgent,
                                                                 int turnIndex)
{
    pending.push_back(Turn{turnIndex, text.trimmed(), isAgent});
    std::vector<Turn> due;
    while (!pending.empty()) {
        const auto next = std::find_if(pending.begin(), pending.end(), [&](const Turn& turn) {
            return turn.turnIndex == nextExpectedTurnIndex;
        });
        if (next == pending.end())
            break;
        due.push_back(std::move(*next));
        pending.erase(next);
        ++nextExpectedTurnIndex;
    }
    return due;
}

std::vector<RealtimeTurnBuffer::Turn> RealtimeTurnBuffer::flush()
{
    std::vector<Turn> all = std::move(pending);
    pending.clear();
    std::stable_sort(all.begin(), all.end(),
                     [](const Turn& a, const Turn& b) { return a.turnIndex < b.turnIndex; });
    return all;
}

} // namespace plumora
