#pragma once

#include <QPointF>
#include <QString>

#include <optional>

namespace plumora {

class UserDefaults;

// The menu panel's top-left as the user placed it, kept across launches in the user defaults.
// The two keys are written together and removed together; the position exists only while both
// hold a number.
class MenuPanelPosition
{
public:
    static inline const QString xKey = QStringLiteral("plumora.statusMenu.customTopLeft.x");
    static inline const QString yKey = QStringLiteral("plumora.statusMenu.customTopLeft.y");

    // Loads the stored position.
    explicit MenuPanelPosition(UserDefaults& defaults);

    // The stored position: absent when a key is missing, and when either holds something other
    // than a finite number (a damaged value must not pin the panel to the screen's corner).
    static std::optional<QPointF> loadPersisted(const UserDefaults& defaults);

    const std::optional<QPointF>& customTopLeft() const { return m_custom; }
    // Takes `topLeft` as the user's position; with `persist`, also stores it.
    void set(QPointF topLeft, bool persist);
    // Stores the current position, if any.
    void persist();
    // Forgets the position and removes both keys.
    void forget();

private:
    UserDefaults& m_defaults;
    std::optional<QPointF> m_custom;
};

} // namespace plumora
