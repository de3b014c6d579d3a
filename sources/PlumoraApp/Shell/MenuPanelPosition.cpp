#include "PlumoraApp/Shell/MenuPanelPosition.h"

#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <cmath>

namespace plumora {

MenuPanelPosition::MenuPanelPosition(UserDefaults& defaults)
    : m_defaults(defaults), m_custom(loadPersisted(defaults))
{
}

std::optional<QPointF> MenuPanelPosition::loadPersisted(const UserDefaults& defaults)
{
    if (!defaults.contains(xKey) || !defaults.contains(yKey))
        return std::nullopt;
    const std::optional<double> x = defaults.real(xKey);
    const std::optional<double> y = defaults.real(yKey);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
        qCWarning(lcShell)
            << "the stored menu panel position is not a pair of numbers; using the default place";
        return std::nullopt;
    }
    return QPointF(*x, *y);
}

void MenuPanelPosition::set(QPointF topLeft, bool persist)
{
    m_custom = topLeft;
    if (persist)
        this->persist();
}

void MenuPanelPosition::persist()
{
    if (!m_custom)
        return;
    m_defaults.setReal(xKey, m_custom->x());
    m_defaults.setReal(yKey, m_custom->y());
}

void MenuPanelPosition::forget()
{
    m_custom.reset();
    m_defaults.remove(xKey);
    m_defaults.remove(yKey);
}

} // namespace plumora
