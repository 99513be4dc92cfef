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

    // Escape leaves the explanation, and the credit screen as Cancel does. Presented, the page
    // takes the keys.
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: {
        if (page.explaining)
            page.explaining = false
        else
            page.controller.cancel()
    }

    // The credit screen stands in the middle of a tall window and scrolls on a short one. It has no
    // bar of its own (Watch Now and Cancel leave it); the explanation of the pass has its way back
    // in the bar, as the pass's other pages do.
    TrialBar {
        id: bar
        closable: false
        explaining: page.explaining
        onBack: page.explaining = false
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        readonly property Item shown: page.explaining ? explanation : content
        contentHeight: Math.max(height, shown.height + Theme.space(6))
        clip: true
        T.ScrollBar.vertical: OstrelScrollBar {}
        EpisodeUseView {
            id: content
            visible: !page.explaining
            y: Math.max(Theme.space(2), (scroller.height - height) / 2 - bar.height / 2)
            x: (parent.width - width) / 2
            width: Math.min(page.width - Theme.space(4), Theme.space(70))
            controller: page.controller
            onHowItWorks: page.explaining = true
        }
        HowItWorksView {
            id: explanation
            objectName: "trialHowItWorks"
            visible: page.explaining
            x: (parent.width - width) / 2
            width: content.width
            faqOffered: page.controller.faqOffered
            onFaq: page.controller.openFaq()
        }
    }
}
