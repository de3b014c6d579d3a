#include "PlumoraApp/Social/Emoji/FriendEmojiClipLengths.h"

#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

namespace plumora {

FriendEmojiClipLengths::FriendEmojiClipLengths(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_loading(parts.loading)
{
}

FriendEmojiClipLengths::~FriendEmojiClipLengths()
{
    // A load still on the worker is dropped there.
    m_cancellation->store(true);
}

std::optional<double> FriendEmojiClipLengths::clipLength(const QString& packID, const QString& clip) const
{
    const auto pack = m_lengths.constFind(packID);
    if (pack == m_lengths.cend())
        return std::nullopt;
    const auto length = pack->constFind(clip);
    if (length == pack->cend())
        return std::nullopt;
    return *length;
}

void FriendEmojiClipLengths::prepare(const CompanionPack& pack)
{
    const QString id = pack.id();
    if (!m_loading || m_lengths.contains(id) || m_measuring.contains(id) || m_failed.contains(id))
        return;
    m_measuring.insert(id);
    startTask(m_clock, this, QStringLiteral("friendEmojiClipLengths"),
              [this, pack](TaskContext context) { return measure(context, pack); });
}

QCoro::Task<> FriendEmojiClipLengths::measure(TaskContext context, CompanionPack pack)
{
    const QString id = pack.id();
    QPointer<FriendEmojiClipLengths> alive(this);
    LoadedSpineSceneState loaded;
    try {
        loaded = co_await m_loading->loadSceneState(std::move(pack), m_cancellation);
    } catch (...) {
        // Reported by the loader; the fallback times serve this pack from now on.
    }
    if (!alive || context.isCancelled())
        co_return;
    m_measuring.remove(id);
    if (!loaded.scene) {
        m_failed.insert(id);
        co_return;
    }
    QHash<QString, double> lengths;
    for (const QString& clip : loaded.scene->runtimeAnimationNames())
        lengths.insert(clip, loaded.scene->duration(clip));
    m_lengths.insert(id, std::move(lengths));
    Q_EMIT packMeasured(id);
}

} // namespace plumora
