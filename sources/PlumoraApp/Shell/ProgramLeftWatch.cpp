#include "PlumoraApp/Shell/ProgramLeftWatch.h"

#include "PlumoraApp/Shell/OwnWindows.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

namespace plumora {

ProgramLeftWatch::ProgramLeftWatch(const WindowManagerHints& windowManager, Clock& clock, QObject* parent)
    : QObject(parent), m_windowManager(windowManager), m_lookAgain(clock)
{
}

void ProgramLeftWatch::start()
{
    judge();
}

void ProgramLeftWatch::stop()
{
    m_lookAgain.stop();
}

void ProgramLeftWatch::judge()
{
    const std::optional<std::uint32_t> active = m_windowManager.activeWindow();
    if (active && isOwnWindow(*active)) {
        m_lookAgain.start(lookAgainWait, [this] { judge(); });
        return;
    }
    emit left();
}

} // namespace plumora
