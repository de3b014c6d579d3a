#pragma once

#include "PlumoraApp/Menu/PlumoraMenuTab.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class MenuRoutingModel;
class MenuSurfaceState;

// The buttons of the menu's tab bar, one row per visible tab in the bar's order, with the look
// of each (MenuTabBarStyle) from the routing model's answers and the surface's hovered tab. The
// bar only forwards hovers and clicks; the routing model decides what a selection does.
class MenuTabBarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the menu header")
    // The panel's colour scheme, which picks the inks; the view binds it to its theme.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The wash over the header's video under the labels.
    Q_PROPERTY(QColor labelGround READ labelGround NOTIFY darkChanged)
    // The lock badge's glyph colour, fill and rim.
    Q_PROPERTY(QColor lockBadgeInk READ lockBadgeInk NOTIFY darkChanged)
    Q_PROPERTY(QColor lockBadgeFill READ lockBadgeFill CONSTANT)
    Q_PROPERTY(QColor lockBadgeBorder READ lockBadgeBorder CONSTANT)
    // The selected tab's raw value: each change animates the buttons' colours.
    Q_PROPERTY(QString activeTab READ activeTab NOTIFY activeTabChanged)
    // How many buttons the bar has.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        // The tab's raw value ("home").
        TabRole = Qt::UserRole + 1,
        TitleRole,
        SymbolNameRole,
        // Drawn as the selected tab.
        ActiveRole,
        // Shown but unusable: dimmed, with the lock badge, not clickable.
        LockedRole,
        HoveredRole,
        FillRole,
        BorderRole,
        InkRole,
        InkOpacityRole,
        ButtonOpacityRole,
        LockBadgeRole,
        AccessibleNameRole,
    };
    Q_ENUM(Role)

    struct Parts
    {
        MenuRoutingModel& routing;
        MenuSurfaceState& surface;
    };

    explicit MenuTabBarModel(Parts parts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The pointer entered (`inside`) or left a tab's button. A locked tab never becomes the
    // hovered tab, and leaving one tab never clears another's hover.
    Q_INVOKABLE void setTabHovered(const QString& tab, bool inside);
    // A click on a tab's button: clears the hover, then asks the routing model to select it.
    // A locked tab's button does nothing.
    Q_INVOKABLE void selectTab(const QString& tab);

    const QList<PlumoraMenuTab>& tabs() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor labelGround() const;
    QColor lockBadgeInk() const;
    QColor lockBadgeFill() const;
    QColor lockBadgeBorder() const;
    QString activeTab() const;

Q_SIGNALS:
    void darkChanged();
    void activeTabChanged();
    void countChanged();

private:
    void refresh();
    bool isActive(PlumoraMenuTab tab) const;
    bool isLocked(PlumoraMenuTab tab) const;
    bool isHovered(PlumoraMenuTab tab) const;

    MenuRoutingModel& m_routing;
    MenuSurfaceState& m_surface;
    QList<PlumoraMenuTab> m_tabs;
    bool m_dark = false;
};

} // namespace plumora
