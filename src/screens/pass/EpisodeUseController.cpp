/*
 * Runs a credit screen around one episode and makes sure the screen is left only once.
 * Construction starts a load by guid or a search for a featured episode, and the answer sets the
 * tile's state and, for a search, the guid that watching needs. Every way out shares one done
 * flag: it sets the flag, copies the follow-up action, closes the modal stack and then runs the
 * copy.
 */
#include "screens/pass/EpisodeUseController.h"

#include "foundation/Log.h"
#include "ui/text/Strings.h"
#include "ui/theme/SizeClass.h"

namespace ostrel {

namespace {

QString localized(const char* key, const char* fallback) {
    return Strings::text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

/// The text with the first occurrence of each word made bold, the rest escaped.
QString withBoldWords(const QString& text, const QStringList& words) {
    // Escaping comes first, so that the tags added below stay markup. The search is case-sensitive
    // and a word that isn't found is skipped: "CREDITS already activated" gets a bold CREDITS, but
    // ACTIVATED matches nothing.
    QString out = text.toHtmlEscaped();
    for (const QString& word : words) {
        const QString escaped = word.toHtmlEscaped();
        const auto at = out.indexOf(escaped);
        if (!word.isEmpty() && at >= 0)
            out.replace(at, escaped.size(), QStringLiteral("<b>") + escaped + QStringLiteral("</b>"));
    }
    return out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

// Whether the screen is featured is settled here from the trimmed id, so a guid found later
// doesn't change it. A blank id counts as none.
EpisodeUseController::EpisodeUseController(EpisodeUseMessage message, std::optional<QString> mpxId,
                                           PassActions actions, QObject* parent)
    : QObject(parent)
    , m_message(message)
    , m_mpxId(mpxId && !mpxId->trimmed().isEmpty() ? std::optional<QString>(mpxId->trimmed()) : std::nullopt)
    , m_featured(!m_mpxId)
    , m_actions(std::move(actions)) {
    m_credits = m_actions.trialCredits();
    const LifetimeGuard::Token alive = m_lifetime.token();
    auto done = [this, alive](std::optional<PassEpisode> episode) {
        if (alive.alive())
            loaded(std::move(episode));
    };
    // Loading is set before the request, so an answer that arrives during the call isn't
    // overwritten. Without the matching action the state stays Empty.
    if (m_mpxId && m_actions.loadEpisode) {
        m_state = ContentState::Loading;
        m_actions.loadEpisode(*m_mpxId, done);
    } else if (!m_mpxId && m_actions.findFeaturedEpisode) {
        m_state = ContentState::Loading;
        m_actions.findFeaturedEpisode(done);
    }
}

EpisodeUseController::~EpisodeUseController() = default;

// A failed load leaves a given id in place, so canWatch() stays true then; a featured search
// without a result leaves it false.
void EpisodeUseController::loaded(std::optional<PassEpisode> episode) {
    m_state = episode ? ContentState::Ready : ContentState::Empty;
    if (episode) {
        // A featured episode found without a guid of its own names none: the id stays empty.
        if (!m_mpxId && !episode->guid.isEmpty())
            m_mpxId = episode->guid;
        m_episode = std::move(episode);
    }
    emit changed();
}

QString EpisodeUseController::title(int sizeClass) const {
    const QStringList credits{
        localized("Open-IDM-TrialEpisodeUse-Title-Label-CreditsActivated-Bold1", "CREDITS"),
        localized("Open-IDM-TrialEpisodeUse-Title-Label-CreditsActivated-Bold2", "ACTIVATED")};
    switch (m_message) {
    case EpisodeUseMessage::activated:
        return withBoldWords(
            localized("Open-IDM-TrialEpisodeUse-Title-Label-CreditsActivated", "Your CREDITS are ACTIVATED"),
            credits);
    case EpisodeUseMessage::resumed:
        return withBoldWords(
            localized("Open-IDM-TrialEpisodeUse-Title-Label-Credits-Resumed", "CREDITS already activated"),
            credits);
    case EpisodeUseMessage::usingPass:
        break;
    }
    const QString bold = localized("Open-IDM-TrialEpisodeUse-Title-Label-UsingCredit-Bold", "CREDIT");
    if (sizeClass == static_cast<int>(SizeClass::RxR))
        return withBoldWords(localized("Open-IDM-TrialEpisodeUse-Title-Label-UsingCredit-RxR",
                                       "You are about to use\na CREDIT"),
                             {bold});
    return withBoldWords(
        localized("Open-IDM-TrialEpisodeUse-Title-Label-UsingCredit", "You are about to use a CREDIT"),
        {bold});
}

QString EpisodeUseController::creditsCaption() const {
    return m_credits == 1
               ? localized("Open-IDM-TrialEpisodeUse-Credits-Label-AvailableSingular", "CREDIT AVAILABLE")
               : localized("Open-IDM-TrialEpisodeUse-Credits-Label-AvailablePlural", "CREDITS AVAILABLE");
}

void EpisodeUseController::appear() {
    m_credits = m_actions.trialCredits();
    emit changed();
    m_actions.creditScreenShown(m_featured);
}

void EpisodeUseController::watchNow() {
    // canWatch() also guards the dereference of the id below.
    if (!canWatch() || m_done)
        return;
    m_done = true;
    // Reports the count as it will be after this episode, never below zero: 3 gives 2, and 0 gives
    // 0.
    m_actions.creditsLeft(std::max<std::int64_t>(0, m_actions.trialCredits() - 1));
    const QString guid = *m_mpxId;
    // The guid and the action are copied because closing the stack may destroy this controller and
    // its members.
    auto play = m_actions.play;
    m_actions.close();
    play(guid);
}

void EpisodeUseController::cancel() {
    if (m_done)
        return;
    m_done = true;
    auto home = m_actions.goHome;
    m_actions.close();
    home();
}

void EpisodeUseController::browseAllShows() {
    if (std::exchange(m_done, true))
        return;
    auto browse = m_actions.browseAllShows;
    m_actions.close();
    browse();
}

void EpisodeUseController::openFaq() {
    if (m_actions.openWebPage)
        m_actions.openWebPage(PassWebPage::faq);
}

void EpisodeUseController::linkProvider() {
    const LifetimeGuard::Token alive = m_lifetime.token();
    m_actions.openProviderSignIn([this, alive](bool signedIn) {
        // Closing the sign-in without signing in changes nothing: the screen stays open and can
        // still be used.
        if (!alive.alive() || !signedIn || !canWatch())
            return;
        // Signed in with a provider, the episode plays as any other, once the sign-in has gone.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked when the queued call runs, since the viewer may have left another way in
                // the meantime. Qt drops the call if the controller is destroyed first.
                if (std::exchange(m_done, true))
                    return;
                const QString guid = *m_mpxId;
                auto replay = m_actions.replay;
                m_actions.close();
                replay(guid);
            },
            Qt::QueuedConnection);
    });
}

} // namespace ostrel
