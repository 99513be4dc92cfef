/*
 * Presents the choice between provider sign-in and the preview pass and passes the answer to the
 * presenter's callbacks. The constructor used fixes the mode for good; the mode and the size class
 * set later select the texts. Choosing a provider starts an asynchronous single sign-on check, and
 * m_busy stays set until its answer arrives and selects the callback to run.
 */
#include "SignInForkController.h"

#include "analytics/ProviderSignInEvents.h"
#include "ui/text/Strings.h"
#include "ui/theme/SizeClass.h"

namespace ostrel {

SignInForkController::SignInForkController(SignInForkActions actions, std::optional<QUrl> genericPicture,
                                           Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_mode(Mode::Generic)
    , m_picture(std::move(genericPicture))
    , m_callbacks(std::move(callbacks)) {}

SignInForkController::SignInForkController(SignInForkActions actions, VideoItem video,
                                           std::shared_ptr<const TileEnvironment> tiles, Callbacks callbacks,
                                           QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_mode(Mode::ContentDriven)
    , m_callbacks(std::move(callbacks)) {
    m_videoTile.setEnvironment(std::move(tiles));
    // The list gets exactly one entry, which videoDescription() reads back at index 0. No picture
    // is set in this mode, so pictureUrl() returns an empty URL.
    m_videoTile.setVideos(
        {std::make_shared<VideoViewModel>(std::move(video), VideoDisplayType::global, true)});
}

QString SignInForkController::videoDescription() const {
    // The generic constructor adds no video, so this check keeps at(0) within range.
    if (m_videoTile.count() == 0)
        return {};
    return QString::fromStdString(m_videoTile.at(0)->video().description.value_or(""));
}

void SignInForkController::setSizeClass(int sizeClass) {
    // Notifying only on a real change spares the title and the description's visibility, both
    // bound to this signal, a needless re-read.
    if (sizeClass == m_sizeClass)
        return;
    m_sizeClass = sizeClass;
    emit sizeClassChanged();
}

QString SignInForkController::title() const {
    if (m_mode == Mode::ContentDriven)
        return Strings::text(QStringLiteral("Auth-Fork-Content-Driven-Title"));
    // Only the generic title varies with the size class: RxR has its own key and a text broken
    // over two lines.
    if (m_sizeClass == static_cast<int>(SizeClass::RxR))
        return Strings::text(QStringLiteral("Auth-Fork-Generic-Title-RxR"),
                             QStringLiteral("TV Always.\nAlways."));
    return Strings::text(QStringLiteral("Auth-Fork-Generic-Title"), QStringLiteral("TV Always. Always."));
}

QString SignInForkController::description() const {
    return Strings::text(m_mode == Mode::Generic ? QStringLiteral("Auth-Fork-Generic-Description")
                                                 : QStringLiteral("Auth-Fork-Content-Driven-Description"));
}

bool SignInForkController::showsVideoDescription() const {
    return m_mode == Mode::ContentDriven && m_sizeClass != static_cast<int>(SizeClass::CxC);
}

bool SignInForkController::offersTrial() const {
    return m_actions.passOffered();
}

void SignInForkController::chooseProvider() {
    // A second press during a pending check is dropped, so neither the analytics event nor the
    // check is repeated.
    if (m_busy)
        return;
    if (m_events)
        m_events->trackAuthStart(m_dma ? m_dma() : QString());
    // Set before the request starts, so an answer delivered inside the call itself still leaves
    // the flag cleared.
    m_busy = true;
    emit busyChanged();
    m_actions.startProviderSignIn(
        m_lifetime.bind([this](ProviderSignInOutcome outcome, std::optional<NimbrelError>) {
            // Cleared and announced before the callback runs, because the presenter takes over
            // from there. The error is not used: every outcome except signedIn, failures included,
            // leads to the provider picker.
            m_busy = false;
            emit busyChanged();
            // Single sign-on may already have signed the viewer in; otherwise the picker decides.
            const auto& next = outcome == ProviderSignInOutcome::signedIn ? m_callbacks.ssoAuthCompleted
                                                                          : m_callbacks.mvpdAuthSelected;
            if (next)
                next();
        }));
}

void SignInForkController::chooseTrial() {
    if (m_callbacks.episodeTrialAuthSelected)
        m_callbacks.episodeTrialAuthSelected();
}

void SignInForkController::close() {
    if (m_callbacks.userCancelledAuth)
        m_callbacks.userCancelledAuth();
}

} // namespace ostrel
