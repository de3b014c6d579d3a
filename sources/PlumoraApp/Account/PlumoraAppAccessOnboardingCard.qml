import QtQuick
import QtQuick.Controls
import Plumora.Access
import Plumora.DesignSystem
import Plumora.Menu

// The access gate's modal card: the region (resolved, or the country and state inputs), the
// birthday or age the region asks for, the region's notice, the status line and Continue. Every
// rule is the onboarding's; the card shows its state and hands each edit to it. It has no way to
// close itself.
Item {
    id: overlay
    objectName: "appAccessOnboardingCard"

    required property AppAccessOnboardingFlow flow
    required property AccessModel access
    // The panel's shared hover and focus state.
    required property MenuSurfaceState surfaceState
    // The country picker's entries: {code, name}, sorted by name.
    required property var countryOptions
    property real glassDepth: 0.78
    property real contentWidth: 360
    readonly property GlassTheme theme: GlassTheme {
        depth: overlay.glassDepth
        reduceTransparency: PlumoraAccessibility.reduceTransparency
        minimumContrastTransition: 0
    }
    readonly property bool submitHovered: surfaceState.hoveredControlID === "kid-onboarding-submit"

    anchors.fill: parent

    // The sign-in form's fields below keep no claim on the keyboard while the card is up: Return
    // here belongs to the card.
    Component.onCompleted: surfaceState.focusedField = ""

    // Clicks on the scrim go nowhere: the panel below waits for the answer.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Rectangle {
        objectName: "appAccessOnboardingScrim"
        anchors.fill: parent
        anchors.margins: 5
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    PlumoraRoutePanelBackground {
        anchors.fill: card
    }

    Column {
        id: card
        anchors.centerIn: parent
        width: Math.max(overlay.contentWidth - 44, 320)
        padding: 18
        spacing: 14

        readonly property real innerWidth: width - 2 * padding

        Row {
            spacing: 10
            width: card.innerWidth

            Rectangle {
                width: 32
                height: 32
                radius: 16
                color: Qt.rgba(PlumoraChrome.accentA.r, PlumoraChrome.accentA.g, PlumoraChrome.accentA.b, 0.18)

                PlumoraSymbol {
                    anchors.centerIn: parent
                    name: "person.badge.shield.checkmark.fill"
                    tint: PlumoraChrome.accentA
                    pointSize: 16
                }
            }
            Column {
                spacing: 4
                width: card.innerWidth - 42

                Text {
                    objectName: "appAccessOnboardingTitle"
                    text: "When's your birthday?"
                    font: PlumoraTypography.sectionTitle
                    color: overlay.theme.primaryText
                }
                Text {
                    width: parent.width
                    text: "We use this to keep the experience age-appropriate."
                    font: PlumoraTypography.caption
                    color: overlay.theme.secondaryText
                    wrapMode: Text.WordWrap
                }
            }
        }

        // The region: the inputs, or the region the onboarding resolved with its "Edit".
        Column {
            objectName: "appAccessRegionInputs"
            visible: overlay.flow.showsRegionInputs
            width: card.innerWidth
            spacing: 14

            Column {
                width: parent.width
                spacing: 8

                Text {
                    text: "Country"
                    font: PlumoraTypography.micro
                    color: overlay.theme.secondaryText
                }
                ComboBox {
                    id: countryPicker
                    objectName: "appAccessCountryPicker"
                    width: parent.width
                    model: overlay.countryOptions
                    textRole: "name"
                    valueRole: "code"
                    font: PlumoraTypography.body
                    currentIndex: indexOfValue(overlay.access.appAccessOnboardingCountryCode)
                    onActivated: {
                        overlay.flow.setCountryCode(currentValue)
                        birthdayField.clear()
                    }
                    background: PlumoraGlassInputFieldBackground {
                        tint: PlumoraChrome.accentA
                    }
                }
            }
            Column {
                width: parent.width
                spacing: 8

                Text {
                    text: "State / Province Code"
                    font: PlumoraTypography.micro
                    color: overlay.theme.secondaryText
                }
                TextField {
                    objectName: "appAccessSubdivisionField"
                    width: parent.width
                    placeholderText: "Optional, for example CA"
                    font: PlumoraTypography.body
                    color: overlay.theme.primaryText
                    placeholderTextColor: overlay.theme.secondaryText
                    text: overlay.access.appAccessOnboardingSubdivisionCode
                    // The field shows the code as stored, so what is typed is normalised at once.
                    onTextEdited: {
                        overlay.flow.setSubdivisionCode(text)
                        text = overlay.access.appAccessOnboardingSubdivisionCode
                        birthdayField.clear()
                    }
                    background: PlumoraGlassInputFieldBackground {
                        tint: PlumoraChrome.accentA
                    }
                }
            }
        }

        Column {
            objectName: "appAccessResolvedRegion"
            visible: !overlay.flow.showsRegionInputs && overlay.flow.resolvedRegionLabel.length > 0
            width: card.innerWidth
            spacing: 8

            Text {
                text: "Region"
                font: PlumoraTypography.micro
                color: overlay.theme.secondaryText
            }
            Item {
                width: parent.width
                height: Math.max(regionLabel.implicitHeight, editRegion.implicitHeight)

                Text {
                    id: regionLabel
                    objectName: "appAccessRegionLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: overlay.flow.resolvedRegionLabel
                    font: PlumoraTypography.body
                    color: overlay.theme.primaryText
                }
                Text {
                    id: editRegion
                    objectName: "appAccessEditRegion"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Edit"
                    font: PlumoraTypography.caption
                    color: overlay.theme.secondaryText

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        cursorShape: Qt.PointingHandCursor
                        onClicked: overlay.flow.editRegion()
                    }
                }
            }
        }

        // The birthday, typed as a day of the calendar; Return continues.
        Column {
            objectName: "appAccessBirthday"
            visible: overlay.flow.collectionMethodName === "dateOfBirth"
            width: card.innerWidth
            spacing: 8

            Text {
                text: "Birthday"
                font: PlumoraTypography.micro
                color: overlay.theme.secondaryText
            }
            TextField {
                id: birthdayField
                objectName: "appAccessBirthdayField"
                width: parent.width
                placeholderText: "YYYY-MM-DD"
                font: PlumoraTypography.body
                color: overlay.theme.primaryText
                placeholderTextColor: overlay.theme.secondaryText
                inputMethodHints: Qt.ImhDate
                maximumLength: 10
                onTextEdited: overlay.flow.setBirthdayText(text)
                onAccepted: if (overlay.flow.canSubmit) overlay.flow.submit()
                background: PlumoraGlassInputFieldBackground {
                    tint: PlumoraChrome.accentA
                    isFocused: birthdayField.activeFocus
                }
                // The card opens with the caret here, so the birthday can be typed at once.
                onVisibleChanged: if (visible) forceActiveFocus()
                Component.onCompleted: if (visible) forceActiveFocus()
            }
        }

        Column {
            objectName: "appAccessAge"
            visible: overlay.flow.collectionMethodName === "age"
            width: card.innerWidth
            spacing: 8

            Item {
                width: parent.width
                height: ageReadout.implicitHeight

                Text {
                    text: "Age"
                    font: PlumoraTypography.micro
                    color: overlay.theme.secondaryText
                    anchors.baseline: ageReadout.baseline
                }
                Text {
                    id: ageReadout
                    objectName: "appAccessAgeReadout"
                    anchors.right: parent.right
                    text: String(overlay.access.appAccessOnboardingAge)
                    font: PlumoraTypography.bodyStrong
                    color: overlay.theme.primaryText
                }
            }
            PlumoraMenuLiquidGlassSlider {
                objectName: "appAccessAgeSlider"
                width: parent.width
                height: 34
                from: overlay.flow.ageSliderMinimum
                to: 120
                value: overlay.access.appAccessOnboardingAge
                accent: PlumoraChrome.accentA
                glassTheme: overlay.theme
                accessibilityLabel: "Age"
                accessibilityValue: overlay.flow.ageAccessibleValue
                onMoved: newValue => overlay.flow.setAgeFromSlider(newValue)
            }
        }

        Rectangle {
            objectName: "appAccessPolicyNotice"
            visible: overlay.flow.policyNotice.length > 0
            width: card.innerWidth
            height: noticeRow.implicitHeight + 20
            radius: 12
            color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.12)
            border.width: 0.8
            border.color: Qt.rgba(PlumoraChrome.accentB.r, PlumoraChrome.accentB.g, PlumoraChrome.accentB.b, 0.26)

            Row {
                id: noticeRow
                x: 10
                y: 10
                spacing: 8

                PlumoraSymbol {
                    width: 16
                    height: 16
                    name: "exclamationmark.shield.fill"
                    tint: PlumoraChrome.accentB
                    pointSize: 12
                }
                Text {
                    objectName: "appAccessPolicyNoticeText"
                    width: card.innerWidth - 44
                    text: overlay.flow.policyNotice
                    textFormat: Text.PlainText
                    font: PlumoraTypography.micro
                    color: overlay.theme.primaryText
                    wrapMode: Text.WordWrap
                }
            }
        }

        Text {
            objectName: "appAccessOnboardingStatus"
            visible: text.length > 0
            width: card.innerWidth
            text: overlay.access.appAccessOnboardingStatusMessage
            textFormat: Text.PlainText
            font: PlumoraTypography.micro
            color: PlumoraChrome.destructiveTint
            wrapMode: Text.WordWrap
        }

        Item {
            objectName: "appAccessOnboardingSubmit"
            width: card.innerWidth
            height: submitLabel.implicitHeight + 20
            enabled: overlay.flow.canSubmit
            opacity: enabled ? 1 : 0.55

            PlumoraSelectablePanelBackground {
                anchors.fill: parent
                tint: PlumoraChrome.accentA
                isActive: true
                isHovered: overlay.submitHovered
                cornerRadius: 14
            }
            Row {
                anchors.centerIn: parent
                spacing: 8

                BusyIndicator {
                    objectName: "appAccessOnboardingProgress"
                    visible: overlay.access.appAccessOnboardingPending
                    running: visible
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: submitLabel
                    text: "Continue"
                    font: PlumoraTypography.bodyStrong
                    color: overlay.theme.activeText
                }
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onEntered: overlay.surfaceState.hoveredControlID = "kid-onboarding-submit"
                onExited: {
                    if (overlay.surfaceState.hoveredControlID === "kid-onboarding-submit")
                        overlay.surfaceState.hoveredControlID = ""
                }
                onClicked: overlay.flow.submit()
            }
        }
    }
}
