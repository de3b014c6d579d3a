import QtQuick
import QtQuick.Controls
import Plumora.DesignSystem
import Plumora.Menu.Pages.Quests

// The word-of-the-day language menu: a blue capsule naming the choice, opening the ten languages.
Item {
    id: picker
    objectName: "wordOfDayLanguagePicker"

    required property WordOfDayPickerModel picker

    readonly property color tint: PlumoraChrome.brandBlue

    implicitWidth: capsule.width
    implicitHeight: capsule.height

    Rectangle {
        id: capsule
        width: label.implicitWidth + 16
        height: label.implicitHeight + 8
        radius: height / 2
        color: Qt.rgba(picker.tint.r, picker.tint.g, picker.tint.b, 0.12)
        border.color: Qt.rgba(picker.tint.r, picker.tint.g, picker.tint.b, 0.28)
        border.width: 0.5

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 4

            PlumoraSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "globe"
                tint: picker.tint
                pointSize: 9
            }
            Text {
                objectName: "wordOfDayLanguageLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: picker.picker.label
                font: PlumoraTypography.micro
                color: picker.tint
            }
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && !(menu && menu.visible)
    ToolTip.delay: 700
    ToolTip.text: picker.picker.tooltip

    // The menu is made on the first tap.
    readonly property Menu menu: menuLoader.item as Menu

    TapHandler {
        objectName: "wordOfDayLanguageTap"
        onTapped: picker.openMenu()
    }
    PlumoraFocusTarget {
        role: Accessible.ButtonMenu
        name: picker.picker.label
        description: picker.picker.tooltip
        ringRadius: capsule.radius
        onActivated: picker.openMenu()
    }

    function openMenu() {
        menuLoader.active = true
        picker.menu.popup(picker, 0, picker.height)
    }

    Loader {
        id: menuLoader
        active: false

        sourceComponent: Menu {
            objectName: "wordOfDayLanguageMenu"

            // Qt 6.4's lint takes the file's outer ids for unqualified inside a delegate.

            // qmllint disable unqualified

            Repeater {
                model: picker.picker.languageNames

                delegate: MenuItem {
                    required property string modelData
                    required property int index
                    objectName: "wordOfDayLanguage-" + index
                    text: modelData
                    checkable: true
                    checked: picker.picker.selectedIndex === index
                    onTriggered: picker.picker.choose(index)
                }
            }
        }
    }
}
