import QtQuick
import Ostrel.Ui
import Ostrel.Profile
import QtQuick.Layouts

// After a show became a favourite: keep favourites on every device with a profile.
OstrelScreen {
    id: page
    objectName: "favoritesInvitationPage"
    required property FavoritesInvitationController controller
    styleName: "favorites_registration_cta"
    screenName: "FavoritesRegistrationCTA"

    ProfileBackground {}

    ProfileNavigationBar {
        id: bar
        showsClose: true
        closeName: "favoritesInvitationClose"
        onCloseClicked: page.controller.close()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - Theme.space(6), Theme.space(56))
        spacing: Theme.space(3)

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "FavoritesPlusIcon"
            width: Theme.space(6)
            height: Theme.space(6)
            description: ""
        }
        OstrelLabel {
            objectName: "favoritesInvitationMessage"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            fontKey: "title2_"
            text: Strings.get("Open-IDM-Favorites-CTA-Header")
            Accessible.role: Accessible.Heading
        }
        OstrelButton {
            objectName: "favoritesInvitationSignUp"
            Layout.fillWidth: true
            colorKey: "alert_primary_button"
            text: Strings.get("OpenIDM-SignUp-Button")
            onClicked: page.controller.signUp()
        }
        ProfileLinkLine {
            objectName: "favoritesInvitationSignIn"
            Layout.fillWidth: true
            prompt: Strings.get("Open-IDM-Sign-In-Prompt")
            link: Strings.get("Open-IDM-Sign-In-Link")
            pressed: page.controller.signInLinkPressed
            onTapped: page.controller.tapSignIn()
        }
    }
    Keys.onEscapePressed: page.controller.close()
}
