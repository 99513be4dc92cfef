/*
 * Derives the strip's title and button text from the trial status, the profile sign-in and the
 * remaining credits. Three signals of the authentication manager lead to update(), which builds a
 * whole new message through the static messageFor() and publishes it if it differs. The title is
 * kept in three pieces so that the count can be drawn in its own font.
 */
#include "screens/navigation/GlobalMessageBar.h"

#include "account/AuthenticationManager.h"
#include "ui/text/Strings.h"

namespace ostrel {
namespace {

QString postTrialButton() {
    return Strings::text(QStringLiteral("GlobalMessageBar-PostTrial-Button-Text"), QStringLiteral("SIGN IN"));
}

GlobalMessageBar::Message inTrialMessage(bool profileSignedIn, long long credits) {
    // Without a signed-in profile all four texts stay empty, whatever the credits.
    if (!profileSignedIn)
        return {};
    if (credits == 0)
        return {Strings::text(QStringLiteral("GlobalMessageBar-InTrial-Title4-Text"),
                              QStringLiteral("You've used all 3 of your full episodes.")),
                {},
                {},
                postTrialButton()};
    const QString unit =
        Strings::text(credits == 1 ? QStringLiteral("GlobalMessageBar-InTrial-FullEpisode-Text")
                                   : QStringLiteral("GlobalMessageBar-InTrial-FullEpisodes-Text"));
    // One credit takes the singular unit and other counts the plural, so 2 gives "2 " followed by
    // the plural text.
    const QString phrase = QString::number(credits) + u' ' + unit;
    // The template holds "#{episode-count}" where the phrase goes.
    const QString placeholder = QStringLiteral("#{episode-count}");
    const QString title = Strings::text(QStringLiteral("GlobalMessageBar-InTrial-Title-Text"));
    const qsizetype at = title.indexOf(placeholder);
    GlobalMessageBar::Message message;
    // A translation without the placeholder is shown whole, with no count phrase.
    if (at < 0) {
        message.titleBefore = title;
    } else {
        // For the title "You have #{episode-count} left" the placeholder starts at 9 and is 16
        // long, so the pieces are "You have ", the phrase, and " left" from position 25.
        message.titleBefore = title.left(at);
        message.countPhrase = phrase;
        message.titleAfter = title.mid(at + placeholder.size());
    }
    message.buttonText =
        Strings::text(QStringLiteral("GlobalMessageBar-InTrial-Button-Text"), QStringLiteral("BROWSE SHOWS"));
    return message;
}

} // namespace

GlobalMessageBar::GlobalMessageBar(AuthenticationManager& authentication,
                                   std::function<void()> navigateToShows, QObject* parent)
    : QObject(parent)
    , m_authentication(authentication)
    , m_navigateToShows(std::move(navigateToShows)) {
    connect(&authentication, &AuthenticationManager::statusChanged, this, &GlobalMessageBar::update);
    connect(&authentication, &AuthenticationManager::profileChanged, this, &GlobalMessageBar::update);
    connect(&authentication, &AuthenticationManager::trialWatchTracked, this, &GlobalMessageBar::update);
    // Fills the texts during construction, so the getters are right before the first signal
    // arrives.
    update();
}

GlobalMessageBar::Message GlobalMessageBar::messageFor(TrialStatus status, bool profileSignedIn,
                                                       long long remainingCredits) {
    switch (status) {
    case TrialStatus::PreTrial:
        return {Strings::text(QStringLiteral("GlobalMessagebar-PreTrial-Title-Text")),
                {},
                {},
                Strings::text(QStringLiteral("GlobalMessageBar-PreTrial-Button-Text"),
                              QStringLiteral("GET STARTED"))};
    case TrialStatus::InTrial:
        return inTrialMessage(profileSignedIn, remainingCredits);
    case TrialStatus::PostTrial:
    case TrialStatus::Unknown:
        break;
    }
    // An unknown status gets the same message as a finished trial.
    return {
        Strings::text(QStringLiteral("GlobalMessagebar-PostTrial-Title-Text")), {}, {}, postTrialButton()};
}

void GlobalMessageBar::update() {
    const Message message =
        messageFor(m_authentication.trialStatus(), m_authentication.isProfileUserSignedIn(),
                   m_authentication.remainingTrialCredits());
    // Compares all four texts, so several manager signals for one change cause one messageChanged.
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void GlobalMessageBar::barTapped() {
    if (m_navigateToShows)
        m_navigateToShows();
}

} // namespace ostrel
