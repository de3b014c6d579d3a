#include "PlumoraApp/Desktop/Autonomy/DesktopRoutineLines.h"

#include "PlumoraAppSupport/RandomSource.h"

namespace plumora::DesktopRoutineLines {

DesktopRoutineCuedLine draw(const QStringList& shownPool, const QStringList& spokenPool,
                            bool cueIsApplicationName, RandomSource& random)
{
    if (shownPool.isEmpty())
        return {};
    const qsizetype index = qsizetype(random.uniformInt(0, shownPool.size() - 1));
    DesktopRoutineCuedLine line{shownPool.at(index), std::nullopt};
    if (cueIsApplicationName)
        line.spoken = line.shown;
    else if (spokenPool.size() == shownPool.size())
        line.spoken = spokenPool.at(index);
    return line;
}

} // namespace plumora::DesktopRoutineLines
