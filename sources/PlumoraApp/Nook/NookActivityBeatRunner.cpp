#include "PlumoraApp/Nook/NookActivityBeatRunner.h"

#include "PlumoraApp/Nook/NookActivityBeats.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

namespace plumora {

NookActivityBeatRunner::NookActivityBeatRunner(Parts parts, QObject* parent)
    : QObject(parent), m_room(parts.room), m_beats(parts.beats),
      m_loop(parts.clock, this, QStringLiteral("nook activity beats"))
{
    connect(&parts.room, &NookRoomModel::roomChanged, this, &NookActivityBeatRunner::restartIfKeyChanged);
}

NookActivityBeatRunner::~NookActivityBeatRunner() = default;

void NookActivityBeatRunner::overlayShown()
{
    if (++m_shownViews > 1)
        return;
    startLoop();
    emit shownChanged();
}

void NookActivityBeatRunner::overlayHidden()
{
    if (m_shownViews == 0 || --m_shownViews > 0)
        return;
    m_loop.cancel();
    m_runningKey.clear();
    emit shownChanged();
}

QString NookActivityBeatRunner::loopKey() const
{
    return m_room.sceneID() + QLatin1Char('-') + m_room.store().activeCompanionID();
}

void NookActivityBeatRunner::restartIfKeyChanged()
{
    if (m_shownViews > 0 && loopKey() != m_runningKey)
        startLoop();
}

void NookActivityBeatRunner::startLoop()
{
    m_runningKey = loopKey();
    m_loop.start([this, scene = m_room.scene()](TaskContext context) {
        return m_beats.runNookActivityBeat(std::move(context), scene);
    });
}

} // namespace plumora
