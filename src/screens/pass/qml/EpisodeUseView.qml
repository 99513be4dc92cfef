import QtQuick
import Ostrel.Ui
import Ostrel.Pass

// The credit screen's content: the title, the credits left, the episode a credit buys, and the
// choices: watch it now, not now, or sign in with a TV provider instead.
Column {
    id: view
    required property EpisodeUseController controller
    /// The viewer asked how the pass works.
    signal howItWorks()
    spacing: Theme.space(2)

    Component.onCompleted: view.controller.appear()

    Text {
        objectName: "episodeUseTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.StyledText // the app's own words, with the bold ones marked
        font: Theme.font("title7_", Style.sizeClass)
        color: Style.style.textColor
        text: view.controller.title(Style.sizeClass)
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space(1.5)
        CircleView {
            objectName: "episodeUseCredits"
            width: Theme.space(6)
            height: Theme.space(6)
            text: String(view.controller.credits)
        }
        OstrelLabel {
            anchors.verticalCenter: parent.verticalCenter
            fontKey: "cta1_bold"
            text: view.controller.creditsCaption
        }
    }

    OstrelLabel {
        width: parent.width
        visible: view.controller.alreadyActive
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textColor: Style.style.color("open_idm_trial_body_text_color") ?? Style.style.textColor
        text: Strings.get("TrialEpisodeUse-Activated-Label-AlreadyActivated")
    }

    OstrelLabel {
        objectName: "episodeUseFeaturedCaption"
        width: parent.width
        visible: view.controller.featured && view.controller.hasEpisode
        horizontalAlignment: Text.AlignHCenter
        fontKey: "cta1_bold"
        text: Strings.get("TrialSignupConfirmation-Watch-Featured-Episode-Text")
    }

    // The episode a credit buys.
    Item {
        id: episode
        objectName: "episodeUseEpisode"
        width: parent.width
        height: Math.round(Math.min(width, Theme.space(60)) * 9 / 16) + episodeTexts.height + Theme.space(1)
        visible: view.controller.state !== ContentState.Empty
        RemoteImage {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Theme.space(60))
            height: Math.round(width * 9 / 16)
            url: view.controller.episodeImage
        }
        Spinner {
            anchors.centerIn: picture
            running: view.controller.state === ContentState.Loading
        }
        Column {
            id: episodeTexts
            anchors.top: picture.bottom
            anchors.topMargin: Theme.space(1)
            anchors.horizontalCenter: parent.horizontalCenter
            width: picture.width
            OstrelLabel {
                width: parent.width
                fontKey: "title7_heavy_"
                text: view.controller.episodeTitle
                wrapMode: Text.Wrap
                maximumLineCount: 2
            }
            OstrelLabel {
                width: parent.width
                textColor: Style.style.color("open_idm_trial_body_text_color") ?? Style.style.textColor
                text: view.controller.episodeSubtitle
            }
        }
    }

    OstrelLabel {
        width: parent.width
        visible: text.length > 0
        wrapMode: Text.Wrap
        maximumLineCount: 4
        textColor: Style.style.color("open_idm_trial_body_text_color") ?? Style.style.textColor
        text: view.controller.episodeDescription
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.space(2)
        OstrelButton {
            objectName: "episodeUseWatchNow"
            width: Theme.space(20)
            colorKey: "open_idm_trial_primary_button"
            text: Strings.get("TrialSignupConfirmation-Watch-Now-Button-Title")
            enabled: view.controller.canWatch
            opacity: enabled ? 1 : 0.5
            onClicked: view.controller.watchNow()
        }
        OstrelButton {
            objectName: "episodeUseCancel"
            width: Theme.space(20)
            colorKey: "open_idm_trial_secondary_button"
            text: Strings.get("TrialSignupConfirmation-Cancel-Button-Title")
            onClicked: view.controller.cancel()
        }
    }

    OstrelButton {
        objectName: "episodeUseBrowseAllShows"
        visible: view.controller.featured
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.space(42))
        colorKey: "open_idm_trial_secondary_button"
        text: Strings.get("TrialSignupConfirmation-Browse-All-Shows-Button-Title")
        onClicked: view.controller.browseAllShows()
    }

    OstrelLabel {
        width: parent.width
        visible: view.controller.offersHowItWorks
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textColor: Style.style.color("open_idm_trial_body_text_color") ?? Style.style.textColor
        text: Strings.get("TrialEpisodeUse-Help-Label-WatchThree")
    }
    OstrelButton {
        objectName: "episodeUseHowItWorks"
        visible: view.controller.offersHowItWorks
        anchors.horizontalCenter: parent.horizontalCenter
        colorKey: ""
        sizeToFitTitle: true
        text: Strings.get("TrialEpisodeUse-Help-Label-HowItWorks")
        onClicked: view.howItWorks()
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Style.style.color("divider_color") ?? Theme.color("white20")
    }

    OstrelLabel {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textColor: Style.style.color("open_idm_trial_body_text_color") ?? Style.style.textColor
        text: Strings.format("TrialEpisodeUse-Benefits-Label-Text", { brand: Theme.brandDisplayName })
    }
    OstrelButton {
        objectName: "episodeUseLinkProvider"
        anchors.horizontalCenter: parent.horizontalCenter
        colorKey: ""
        sizeToFitTitle: true
        text: Strings.get("TrialEpisodeUse-Help-Label-HaveAProvider") + " " + Strings.get("TrialEpisodeUse-Help-Label-LinkProvider")
        onClicked: view.controller.linkProvider()
    }
}
