import QtQuick
import Ostrel.Ui

// Every control of the kit, with the content area in one state, for screenshots.
Rectangle {
    id: gallery
    required property int contentState
    property string modal: ""
    /// A picture for the first tiles, served by the test.
    property url pictureUrl

    color: Style.style.backgroundColor
    Style.name: "common"

    readonly property real margin: Style.compactWidth ? Theme.space(2) : Theme.space(4)

    RadialGradientView {
        anchors.fill: parent
        colors: Style.style.gradient("background_gradient").colors
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + Theme.space(4)
        Column {
            id: column
            x: gallery.margin
            y: Theme.space(2)
            width: gallery.width - 2 * gallery.margin
            spacing: Theme.space(3)

            Row {
                spacing: Theme.space(1.5)
                Icon { name: "LogoLarge"; width: Theme.space(5); height: width }
                OstrelLabel {
                    text: Theme.brandDisplayName
                    fontKey: "page_title_"
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            OstrelLabel { text: "Continue Watching"; fontKey: "title2_" }

            Item {
                width: parent.width
                height: tiles.visible ? tiles.height : emptyCell.visible ? emptyCell.height : 0

                Row {
                    id: tiles
                    spacing: Theme.space(2)
                    visible: gallery.contentState === ContentState.Ready || gallery.contentState === ContentState.Loading
                    Repeater {
                        model: Style.compactWidth ? 2 : 4
                        delegate: OstrelTile {
                            required property int index
                            width: (column.width - Theme.space(2) * (Style.compactWidth ? 1 : 3)) / (Style.compactWidth ? 2 : 4)
                            title: ["The Lighthouse Keepers", "Harbor Nights", "Saltmarsh", "Copper Valley"][index]
                            subtitle: gallery.contentState === ContentState.Loading ? "" : "S2 E" + (index + 3) + " · 42 min"
                            badge: index === 1 ? "CLIP" : ""
                            placeholder: index === 0 ? "LiveTile" : "DefaultThumbnail"
                            fadeDuration: 0
                            imageUrl: index === 1 && gallery.contentState === ContentState.Ready ? gallery.pictureUrl : ""
                        }
                    }
                }
                ErrorCell {
                    id: emptyCell
                    width: parent.width
                    visible: gallery.contentState === ContentState.Empty
                    message: "No episodes of this show yet. New ones appear here as they air."
                }
            }

            StateView {
                width: parent.width
                height: gallery.contentState === ContentState.Ready ? 0 : Theme.space(30)
                contentState: gallery.contentState
                emptyTitle: "No favourites yet"
                emptyMessage: "Tap the heart on any show to keep it here."
                emptyIcon: "FavoritesIcon"
            }
            Flow {
                width: parent.width
                spacing: Theme.space(1.5)
                OstrelButton { text: "Watch Now"; iconName: "PlayIconSmall" }
                OstrelButton { text: "Add to Favorites"; colorKey: "alert_secondary_button"; iconName: "FavoritesPlusIconSmall" }
                OstrelButton { text: "Unavailable"; enabled: false }
                OstrelButton { colorKey: "alert_secondary_button"; iconName: "ShareIconSmall"; Accessible.name: "Share" }
                CircleView { text: "3" }
                CircleView { text: "2"; colorKey: "available_passes_circle_color" }
            }

            Flow {
                width: parent.width
                spacing: Theme.space(2)
                Repeater {
                    model: ["ShowsIcon", "ScheduleIcon", "SearchIcon", "FavoritesIcon",
                            "SettingsIcon", "GoogleCastIconSmall", "AirplayIconSmall", "CCIconSmall",
                            "FullscreenIconSmall", "PauseIconSmall", "ReplayIconSmall", "LiveVideoIconSmall",
                            "ShareIconSmallSelected", "FavoritesIconSelected", "SignedInIconSmall", "InfoIconOutline"]
                    delegate: Icon {
                        required property string modelData
                        name: modelData
                        width: Theme.space(3); height: width
                    }
                }
            }

            Column {
                width: Math.min(parent.width, Theme.space(60))
                spacing: Theme.space(1.5)
                OstrelTextField { width: parent.width; placeholderText: "Search shows and episodes" }
                OstrelTextErrorField {
                    id: email
                    width: parent.width
                    colorKey: "feedback_email_text_field_color"
                    text: "viewer@example"
                    Component.onCompleted: setErrorVisibility(true, false)
                }
                OstrelLabel { text: "Enter a valid e-mail address."; fontKey: "caption1_"; textColor: Style.style.color("text_error_color") }
                OstrelTextView { width: parent.width; height: Theme.space(12); placeholderText: "Tell us what happened" }
                OstrelSwitch { width: parent.width; text: "Allow Video over Cellular"; checked: true }
                OstrelSwitch { width: parent.width; text: "Autoplay next episode" }
            }

            Row {
                spacing: Theme.space(3)
                TapPicker {
                    id: picker
                    model: ["Billing", "Playback", "Sign-in", "Live TV", "Other"]
                    moveDuration: 0
                    Component.onCompleted: currentIndex = 1
                }
                Item {
                    width: Theme.space(16)
                    height: picker.height
                    Rectangle {
                        id: strip
                        anchors.centerIn: parent
                        width: Theme.space(14); height: Theme.space(6)
                        radius: Theme.space(1)
                        color: Theme.color("white10")
                        OstrelLabel { anchors.centerIn: parent; text: "MON 12"; fontKey: "caption1_" }
                    }
                    Magnifier {
                        magnified: strip
                        x: strip.x + Theme.space(3); y: strip.y - Theme.space(7)
                        width: Theme.space(8); height: Theme.space(4)
                    }
                }
            }

        }
    }

    ModalHost {}

    PeekPopup {
        id: peek
        title: "Harbor Nights"
        preview: Column {
            spacing: Theme.space(1)
            Icon { name: "DefaultThumbnail"; width: Theme.space(40); height: width * 9 / 16 }
            OstrelLabel { text: "Harbor Nights"; fontKey: "title3_" }
            OstrelLabel { text: "S2 E4 · The tide turns for the harbour crew."; fontKey: "body2_"; textColor: Theme.color("white70") }
        }
    }

    Component.onCompleted: {
        if (modal === "alert")
            Modals.alert("", "Sorry, under your current settings, you can only play back video when connected to a WiFi network.",
                         [{ title: "Cancel", role: "cancel" }, { title: "Settings" }])
        else if (modal === "share")
            Sharing.share({ title: "Harbor Nights", linkURLString: "https://watch.example.test/shows/harbor-nights" })
        else if (modal === "settings")
            SystemSettings.openSettings()
        else if (modal === "gate")
            ParentalGate.prompt(gallery, false, function() {})
        else if (modal === "peek")
            Qt.callLater(() => { peek.enter = null; peek.open() })
    }
}
