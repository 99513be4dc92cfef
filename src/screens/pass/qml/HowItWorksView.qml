import QtQuick
import Ostrel.Ui

// What the preview pass gives, in three blocks, a word on signing in with a TV provider instead,
// and the link to the FAQ where the app has a page for it. The way back lies in the page's bar.
Column {
    id: view
    /// Offered when the app can open its FAQ page.
    property bool faqOffered: false
    signal faq()

    spacing: Theme.space(2)
    readonly property color bodyColor: Style.style.color("trial_body_text_color") ?? Style.style.textColor

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    OstrelLabel {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        fontKey: "title7_heavy_"
        text: Strings.get("TrialHowItWorks-Title-Label-Text")
    }
    Repeater {
        model: [
            { header: "TrialHowItWorks-Header-Label-WatchNow", body: "TrialHowItWorks-Body-Label-WatchNowBody" },
            { header: "TrialHowItWorks-Header-Label-Choose", body: "TrialHowItWorks-Body-Label-ChooseBody" },
            { header: "TrialHowItWorks-Header-Label-TryApp", body: "TrialHowItWorks-Body-Label-TryAppBody" }
        ]
        delegate: Column {
            required property var modelData
            width: view.width
            spacing: Theme.space(0.5)
            OstrelLabel {
                width: parent.width
                wrapMode: Text.Wrap
                fontKey: "cta1_bold"
                // The headings are capitals, the network's name among them.
                text: Strings.format(modelData.header, { brand: Theme.brandDisplayName.toLocaleUpperCase() })
            }
            OstrelLabel {
                width: parent.width
                wrapMode: Text.Wrap
                textColor: view.bodyColor
                text: Strings.format(modelData.body, { brand: Theme.brandDisplayName })
            }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Style.style.color("divider_color") ?? Theme.color("white20")
    }
    OstrelLabel {
        width: parent.width
        wrapMode: Text.Wrap
        textColor: view.bodyColor
        // A placeholder is filled once, so each mention of the network has its own.
        text: Strings.format("TrialHowItWorks-Description-Label-Text",
                             { brand: Theme.brandDisplayName, "brand-in-package": Theme.brandDisplayName,
                               "brand-on-tv": Theme.brandDisplayName })
    }
    OstrelButton {
        id: faqButton
        objectName: "howItWorksFaq"
        visible: view.faqOffered
        width: Math.min(implicitWidth, view.width)
        anchors.horizontalCenter: parent.horizontalCenter
        colorKey: ""
        sizeToFitTitle: true
        text: Strings.get("TrialHowItWorks-Checkout-The-Label-Text") + Strings.get("TrialHowItWorks-FAQ-Button-Title")
              + Strings.get("TrialHowItWorks-Aditional-Information-Label-Text")
        onClicked: view.faq()
        // Only the word FAQ takes the button's colour; the words around it are the link's.
        contentItem: Text {
            textFormat: Text.StyledText // the app's own words
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.font("title13_", Style.sizeClass)
            color: Style.style.color("trial_faq_text_link_color") ?? Style.style.textColor
            text: view.escaped(Strings.get("TrialHowItWorks-Checkout-The-Label-Text"))
                  + "<font color=\"" + (faqButton.down ? Style.style.buttonHighlightedTextColor : Style.style.buttonTextColor)
                  + "\"><b>" + view.escaped(Strings.get("TrialHowItWorks-FAQ-Button-Title")) + "</b></font>"
                  + view.escaped(Strings.get("TrialHowItWorks-Aditional-Information-Label-Text"))
        }
    }
}
