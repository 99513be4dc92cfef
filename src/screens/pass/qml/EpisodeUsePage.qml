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

    property bool explaining: false

    Flickable {
        anchors.fill: parent
        contentHeight: (page.explaining ? explanation.height : content.height) + Theme.space(8)
        clip: true
        T.ScrollBar.vertical: OstrelScrollBar {}
        EpisodeUseView {
            id: content
            visible: !page.explaining
            y: Theme.space(4)
            x: (parent.width - width) / 2
            width: Math.min(page.width - Theme.space(4), Theme.space(70))
            controller: page.controller
            onHowItWorks: page.explaining = true
        }
        HowItWorksView {
            id: explanation
            objectName: "trialHowItWorks"
            visible: page.explaining
            y: Theme.space(2)
            x: (parent.width - width) / 2
            width: content.width
            faqOffered: page.controller.faqOffered
            onBack: page.explaining = false
            onFaq: page.controller.openFaq()
        }
    }
}
