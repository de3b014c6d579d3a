#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// What decides whether WebEngine's browser can start in this process. Its sandbox refuses to
// start as root, and that refusal ends the whole process, not only the page: the workspace
// asks first and loads no WebEngine at all then, unless this run turned the sandbox off
// (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox among WebEngine's flags or the program's
// arguments, which WebEngine reads too).
struct BrowserSandboxFacts
{
    bool runsAsRoot = false;
    bool sandboxTurnedOff = false;

    static BrowserSandboxFacts of(const QProcessEnvironment& environment, const QStringList& arguments,
                                  bool runsAsRoot);

    // The sentence a person reads when the browser cannot start; none when it can.
    std::optional<QString> startRefusal() const;
};

} // namespace plumora
