import QtQuick
import Plumora.Account
import Plumora.DesignSystem

// A user's round avatar at the size the host chooses: the picture when there is one and it
// loads, else the monogram, on the gradient of the user's identity inside a thin white ring.
// With `showsSheen` a bright band sweeps across the disc each time `isHovered` turns true.
Item {
    id: avatar

    required property profileAvatarFace face
    property real size: 28
    property bool showsSheen: false
    // Supplied by the host: the pointer is over the avatar.
    property bool isHovered: false
    // The app model's view clock, which bounds how long a picture may take to arrive; without
    // it the monogram shows.
    property PlumoraViewClock clock: null

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    PlumoraProfileAvatarDisc {
        id: disc
        objectName: "avatarDisc"
        anchors.fill: parent
        gradientStart: avatar.face.gradientStart
        gradientEnd: avatar.face.gradientEnd
        initials: avatar.face.initials
        pictureUrl: avatar.face.avatarURL
        clock: avatar.clock
        sheenOpacity: avatar.showsSheen && avatar.isHovered ? 0.34 : 0
    }

    readonly property plumoraSpring sweepSpring: PlumoraMotion.spring(0.75, 0.76)

    // Entering starts a fresh sweep from beyond the left edge; leaving puts the band back there
    // without animation.
    SpringAnimation {
        id: sweep
        target: disc
        property: "sheenOffset"
        to: 1.1
        spring: avatar.sweepSpring.spring
        damping: avatar.sweepSpring.damping
        mass: avatar.sweepSpring.mass
        epsilon: 0.002
    }

    onIsHoveredChanged: {
        sweep.stop()
        disc.sheenOffset = -1.1
        if (isHovered && showsSheen)
            sweep.start()
    }
}
