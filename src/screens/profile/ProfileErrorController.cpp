#include "ProfileErrorController.h"

#include "ProfileScreens.h"
#include "ui/text/Strings.h"

namespace ostrel {

ProfileErrorController::ProfileErrorController(ProfileScreens& screens, ProfileFlowContext context,
                                               ProfileScreen* delegate, std::optional<IdentityError> error,
                                               bool twoButtons, QObject* parent)
    : ProfileScreen(screens, std::move(context), parent)
    , m_delegate(delegate)
    , m_error(std::move(error))
    , m_twoButtons(twoButtons)
    , m_title(Strings::text(QStringLiteral("Open-IDM-Error-Title")))
    , m_message(Strings::text(QStringLiteral("Open-IDM-Error-Message"))) {
    if (!m_error || m_error->reason() != IdentityErrorReason::facebook || !m_error->facebookReason())
        return;
    switch (m_error->facebookReason()->kind) {
    case FacebookLoginError::Kind::emailDeclined:
        m_title = Strings::text(QStringLiteral("Open-IDM-FB-Email-Declined-Error-Title"));
        m_message = Strings::text(QStringLiteral("Open-IDM-FB-Email-Declined-Error-Description"));
        m_showsTryAgain = false;
        break;
    case FacebookLoginError::Kind::accessDeclined: {
        const ProfileSettings settings = screens.settings();
        m_title = settings.facebookDeclinedErrorTitle;
        m_message = settings.facebookDeclinedErrorDescription;
        break;
    }
    default:
        break;
    }
}

void ProfileErrorController::answer(bool buttonTwo) {
    // A second tap while the screen closes is not a second answer.
    if (m_answered)
        return;
    m_answered = true;
    // The screen leaves the flow first, so whatever the answer shows next lies over the screen
    // that presented it; this controller itself is deleted only on a later turn.
    dismiss();
    if (!m_delegate)
        return;
    if (buttonTwo)
        m_delegate->errorButtonTwo(*this);
    else
        m_delegate->errorButtonOne(*this);
}

void ProfileErrorController::tryAgain() {
    // Without a second button the screen's only button closes it.
    answer(m_twoButtons);
}

void ProfileErrorController::cancel() {
    answer(false);
}

} // namespace ostrel
