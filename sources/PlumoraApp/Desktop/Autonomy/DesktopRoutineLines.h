#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

class RandomSource;

// One line drawn from a pool filled with the context's cue, for the bubble, and the same line
// filled with the application's name, for speech: a window title or tab title is shown on the
// desktop but never spoken (speech leaves the machine).
struct DesktopRoutineCuedLine
{
    std::optional<QString> shown;
    std::optional<QString> spoken;
    bool operator==(const DesktopRoutineCuedLine&) const = default;
};

namespace DesktopRoutineLines {

// `shownPool` is filled with the cue, `spokenPool` with the application's name; both come from
// the same authored pool. When the cue was the application's name, the shown line is spoken as it
// is. When the two lists differ in length (the cleaning dropped a line in one of them), the line
// cannot be matched and is not spoken. Nothing is drawn from an empty pool.
DesktopRoutineCuedLine draw(const QStringList& shownPool, const QStringList& spokenPool,
                            bool cueIsApplicationName, RandomSource& random);

} // namespace DesktopRoutineLines

} // namespace plumora
