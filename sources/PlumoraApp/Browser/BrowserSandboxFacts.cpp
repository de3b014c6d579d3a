#include "PlumoraApp/Browser/BrowserSandboxFacts.h"

namespace plumora {

namespace {
const QString noSandbox = QStringLiteral("--no-sandbox");
} // namespace

BrowserSandboxFacts BrowserSandboxFacts::of(const QProcessEnvironment& environment,
                                            const QStringList& arguments, bool runsAsRoot)
{
    // WebEngine turns the sandbox off for the variable being set at all, whatever its value.
    const bool turnedOff = environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")) ||
                           environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                               .split(u' ', Qt::SkipEmptyParts)
                               .contains(noSandbox) ||
                           arguments.contains(noSandbox);
    return {.runsAsRoot = runsAsRoot, .sandboxTurnedOff = turnedOff};
}

std::optional<QString> BrowserSandboxFacts::startRefusal() const
{
    if (runsAsRoot && !sandboxTurnedOff)
        return QStringLiteral("The browser can't start when Fablewisp runs as root.");
    return std::nullopt;
}

} // namespace plumora
