#include "CompanionSelectionDoubles.h"

#include <qcoro/qcorofuture.h>

namespace plumora::testing {

QCoro::Task<LoadedSpineSceneState> GatedSceneLoading::loadSceneState(CompanionPack pack,
                                                                     SpineRuntimeLoader::Cancellation)
{
    requested.append(pack.id());
    auto promise = std::make_shared<QPromise<LoadedSpineSceneState>>();
    promise->start();
    m_pending[pack.id()].push_back(promise);
    QFuture<LoadedSpineSceneState> future = promise->future();
    co_return co_await future;
}

GatedSceneLoading::~GatedSceneLoading()
{
    while (!m_pending.empty())
        finish(m_pending.begin()->first, {});
}

void GatedSceneLoading::finish(const QString& packID, LoadedSpineSceneState state)
{
    for (const auto& promise : m_pending[packID]) {
        promise->addResult(state);
        promise->finish();
    }
    m_pending.erase(packID);
}

QCoro::Task<std::optional<CompanionLoadedTranscript>> GatedTranscripts::loadMessages(QString userKey,
                                                                                     QString companionID)
{
    requested.append(userKey + QLatin1Char('/') + companionID);
    auto promise = std::make_shared<QPromise<std::vector<DesktopChatBubble>>>();
    promise->start();
    m_pending[companionID].push_back(promise);
    QFuture<std::vector<DesktopChatBubble>> future = promise->future();
    std::vector<DesktopChatBubble> bubbles = co_await future;
    co_return CompanionLoadedTranscript{nullptr, std::move(bubbles)};
}

void GatedTranscripts::finish(const QString& companionID, std::vector<DesktopChatBubble> bubbles)
{
    for (const auto& promise : m_pending[companionID]) {
        promise->addResult(bubbles);
        promise->finish();
    }
    m_pending.erase(companionID);
}

void GatedTranscripts::finishAll()
{
    while (!m_pending.empty())
        finish(m_pending.begin()->first, {});
}

} // namespace plumora::testing
