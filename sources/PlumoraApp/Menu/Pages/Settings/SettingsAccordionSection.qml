import QtQuick
import Plumora.Account
import Plumora.DesignSystem
import Plumora.Menu
import Plumora.Menu.Pages.Settings

// One section of the settings accordion: a header that opens and closes it and, only while it
// is open, its body under a divider.
Item {
    id: section

    required property settingsSectionRow row
    required property GlassTheme theme
    required property MenuSurfaceState surfaceState
    required property MenuSharedRowsModel sharedRows
    required property bool reduceMotion
    // The user's avatar face, for the user section's header.
    property profileAvatarFace avatarFace
    // The clock its picture is fetched on.
    property PlumoraViewClock avatarClock: null
    // The body, built only while the section is open.
    property Component body: null

    signal tapped()

    readonly property bool hovered: surfaceState.hoveredControlID === row.hoverID
    readonly property bool lifted: hovered && !reduceMotion

    implicitHeight: header.height + (row.isOpen ? divider.height + bodyLoader.height + 24 : 0)

    PlumoraGlassSurface {
        objectName: "sectionGlass"
        anchors.fill: parent
        radius: 16
        style: section.row.isOpen ? PlumoraSurfaces.liquid(PlumoraChrome.accentA, 0.16, 0.08, 0.5)
                                  : section.hovered ? PlumoraSurfaces.liquid(PlumoraChrome.accentA, 0.14, 0.05, 0.46)
                                                    : PlumoraSurfaces.liquid(undefined, 0.14, 0.02, 0.44)
    }

    Item {
        id: header
        objectName: "sectionHeader"
        width: section.width
        height: headerRow.implicitHeight + (section.row.showsAvatar ? 20 : 22)

        property real liftAmount: section.lifted ? 1 : 0
        Behavior on liftAmount {
            enabled: !section.reduceMotion
            PlumoraMenuSpring {
                response: 0.22
                dampingFraction: 0.78
            }
        }
        scale: 1 + 0.014 * liftAmount
        transform: Translate { y: -2 * header.liftAmount }

        Row {
            id: headerRow
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            spacing: 12

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: section.row.showsAvatar
                visible: active
                // Qt 6.4's Loader refuses bound components, and its lint takes outer ids only in
                // bound ones.
                // qmllint disable unqualified
                sourceComponent: PlumoraProfileAvatarView {
                    objectName: "settingsUserAvatar"
                    face: section.avatarFace
                    clock: section.avatarClock
                    size: 38
                }
                // qmllint enable unqualified
            }
            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: !section.row.showsAvatar && section.row.icon.length > 0
                width: 20
                name: section.row.icon
                tint: section.theme.secondaryText
                pointSize: 13
            }
            Text {
                id: title
                objectName: "sectionTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: headerRow.width - x - chevron.width - 12
                textFormat: Text.PlainText
                text: section.row.title
                font: PlumoraTypography.label
                color: section.theme.primaryText
                elide: Text.ElideRight
            }
            PlumoraSymbol {
                id: chevron
                objectName: "sectionChevron"
                anchors.verticalCenter: parent.verticalCenter
                name: section.row.isOpen ? "chevron.up" : "chevron.down"
                tint: Qt.rgba(section.theme.secondaryText.r, section.theme.secondaryText.g,
                              section.theme.secondaryText.b, 0.92 * section.theme.secondaryText.a)
                pointSize: 11
            }
        }

        HoverHandler {
            onHoveredChanged: hovered ? section.surfaceState.enterControlHover(section.row.hoverID)
                                      : section.surfaceState.leaveControlHover(section.row.hoverID)
        }
        TapHandler {
            objectName: "sectionHeaderTap"
            onTapped: section.tapped()
        }
        PlumoraFocusTarget {
            // The user section of an account without a display name has an empty title.
            name: section.row.title.length > 0 ? section.row.title : "User"
            // Open or closed, as a screen reader reads a disclosure.
            checkable: true
            checked: section.row.isOpen
            ringRadius: 16
            onActivated: section.tapped()
        }
    }

    PlumoraMenuPanelDivider {
        id: divider
        visible: section.row.isOpen
        x: 14
        y: header.height
        width: section.width - 28
        sharedRows: section.sharedRows
    }

    Loader {
        id: bodyLoader
        objectName: "sectionBody"
        x: 14
        y: header.height + divider.height + 12
        width: section.width - 28
        readonly property Item body: item as Item

        height: body ? body.implicitHeight : 0
        active: section.row.isOpen && section.body !== null
        sourceComponent: section.body
        onLoaded: body.width = Qt.binding(() => bodyLoader.width)
    }
}
