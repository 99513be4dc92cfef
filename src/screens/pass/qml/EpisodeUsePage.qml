import QtQuick
import QtQuick.Templates as T
import Ostrel.Ui
import Ostrel.Pass

// The credit screen on its own, as the activation link opens it.
OstrelScreen {
    id: page
    objectName: "episodeUsePage"
    required property EpisodeUseController controller
    property int modalId

    styleName: "trial"
    screenName: "TrialEpisodeUse"

    RadialGradientView {
        anchors.fill: parent
        readonly property var gradient: Style.style.gradient("background_gradient")
        visible: gradient !== undefined
        colors: gradient !== undefined ? gradient.colors : []
        opacity: gradient !== undefined ? gradient.opacity : 1
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.height + Theme.space(8)
        clip: true
        T.ScrollBar.vertical: OstrelScrollBar {}
        EpisodeUseView {
            id: content
            y: Theme.space(4)
            x: (parent.width - width) / 2
            width: Math.min(page.width - Theme.space(4), Theme.space(70))
            controller: page.controller
        }
    }
}
