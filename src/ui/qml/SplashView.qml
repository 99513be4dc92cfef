import QtQuick
import Ostrel.Ui

// The launch screen: plays the packaged logo animation, then, two seconds after it ends, says
// `finished`. A missing animation still finishes.
Rectangle {
    id: root
    color: Style.style.backgroundColor
    Style.name: "splash"

    /// The animation and its pause are over; start-up goes on.
    signal finished()

    function play() { animator.play() }

    LogoAnimator {
        id: animator
        onFinishedAnimating: root.finished()
    }
    Loader {
        id: player
        anchors.fill: parent
        source: animator.animationSource
        onLoaded: item.finished.connect(animator.playbackEnded) // qmllint disable type
    }
    Accessible.role: Accessible.Animation
    Accessible.name: Theme.brandDisplayName
}
