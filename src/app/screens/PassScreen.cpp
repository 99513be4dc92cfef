#include "app/BrowseModels.h"
#include "app/ScreenServices.h"
#include "app/screens/HelpPages.h"
#include "app/screens/Screens.h"

#include "account/AuthenticationManager.h"
#include "account/Credentials.h"
#include "analytics/AnalyticsTracker.h"
#include "config/UserDefaultsManager.h"
#include "context/AppContext.h"
#include "foundation/ErrorDefinitions.h"
#include "foundation/Log.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "screens/home/HomeSlides.h"
#include "screens/pass/EpisodeUseController.h"
#include "screens/pass/LiveNotInPassController.h"
#include "screens/pass/TrialSignupController.h"
#include "station/LocalAffiliateManager.h"
#include "ui/modal/ModalStack.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/tiles/ContentItems.h"

namespace ostrel {

namespace {

/// Where the sign-up started, read back by the activation link.
constexpr const char* kTrialAuthTypeKey = "ThreeEpisodeTrialAuthTypeKey";

PassEpisode passEpisode(const VideoItem& video) {
    PassEpisode episode;
    episode.guid = QString::fromStdString(video.guid);
    // The show's title, or the episode's own where the answer named no show.
    episode.title = QString::fromStdString(
        video.showShortTitle.value_or(video.showTitle.value_or(video.title.value_or(""))));
    QString subtitle;
    if (video.seasonNumber && video.episodeNumber)
        subtitle = QStringLiteral("S%1 E%2 ")
                       .arg(QString::fromStdString(*video.seasonNumber),
                            QString::fromStdString(*video.episodeNumber));
    // The episode's title follows its number, unless it stands as the title already.
    const QString title = QString::fromStdString(video.title.value_or(""));
    episode.subtitle = (subtitle + (title == episode.title ? QString() : title)).trimmed();
    episode.description = QString::fromStdString(video.description.value_or(""));
    if (video.wideImageText)
        episode.image = QUrl(QString::fromStdString(*video.wideImageText));
    return episode;
}

/// The first episode behind the home carousel's slides that needs a credit: a slide's own full,
/// entitled episode, or the newest full episode of a slide's show; one slide at a time.
class FeaturedEpisodeSearch : public std::enable_shared_from_this<FeaturedEpisodeSearch> {
public:
    using Done = std::function<void(std::optional<PassEpisode>)>;
    FeaturedEpisodeSearch(BrowseModels& browse, std::vector<HomeSlide> slides, Done done)
        : m_browse(browse)
        , m_slides(std::move(slides))
        , m_done(std::move(done)) {}

    void next() {
        if (m_at >= m_slides.size()) {
            m_done(std::nullopt);
            return;
        }
        const HomeSlide& slide = m_slides[m_at++];
        auto self = shared_from_this();
        auto found = [self](const VideoItem& video, bool needsCredit) {
            if (needsCredit)
                self->m_done(passEpisode(video));
            else
                self->next();
        };
        if (slide.destination == CallToActionDestinationType::Video && !slide.link.empty()) {
            m_browse.videos.getVideoByPermalink(slide.link, [self, found](Result<VideoWithIncludes> video) {
                if (!video) {
                    LOG_DEBUG("Failed to get video with permalink: " + video.error().description());
                    self->next();
                    return;
                }
                const VideoItem item = videoItem(video->video, video->images, video->shows);
                found(item, item.isFullEpisode() && item.entitlement.value_or("free") != "free");
            });
        } else if (slide.destination == CallToActionDestinationType::Show && slide.showId) {
            m_browse.videos.getVideos(*slide.showId, std::nullopt, true, true, 1,
                                      [self, found](Result<VideoPage> page) {
                                          if (!page || page->videos.empty()) {
                                              self->next();
                                              return;
                                          }
                                          // A show slide's episode is not tested for being free.
                                          found(videoItem(page->videos.front(), page->images, {}), true);
                                      });
        } else {
            next();
        }
    }

private:
    BrowseModels& m_browse;
    std::vector<HomeSlide> m_slides;
    Done m_done;
    std::size_t m_at = 0;
};

PassActions passActions(ScreenServices& s) {
    AppContext& context = s.context;
    GlobalNavigation& navigation = s.navigation;
    AuthenticationManager& authentication = s.authentication;
    PassActions a;
    a.registerForTrial = [&authentication](const QString& text, const std::optional<QString>& guid,
                                           PassActions::Registered ok, PassActions::Failed failed) {
        const auto email = ValidEmail::make(text);
        if (!email) {
            failed(AllErrorDefinitions::wexaServiceError.makeError("Not an e-mail address"), false);
            return;
        }
        authentication.registerForTrial(*email, guid, std::move(ok), std::move(failed));
    };
    a.trialEmail = [&authentication] {
        return authentication.trialEmail() ? authentication.trialEmail()->emailString() : QString();
    };
    a.trialCredits = [&authentication] { return authentication.remainingTrialCredits(); };
    a.storeAuthType = [&context](const QString& type) {
        context.platform().userDefaults().setString(kTrialAuthTypeKey, type.toStdString());
    };
    a.showAlert = [&s](Alert alert) { s.modals.showAlert(std::move(alert)); };
    a.reportError = [&context](const AppError& error) { context.platform().errorReporter().report(error); };
    a.showSent = [&s] { s.banners.present(BannerMessage::Sent); };
    a.openUrl = [&context](const QUrl& url) { return bool(context.platform().urlOpener().open(url)); };
    // The legal pages and the FAQ come up over the pass's screens; Done goes back to them.
    a.openWebPage = [&s](PassWebPage page) {
        constexpr WebPageKind kinds[] = {WebPageKind::terms, WebPageKind::privacyPolicy,
                                         WebPageKind::videoServices, WebPageKind::faq};
        presentHelpPage(s, kinds[static_cast<int>(page)]); // in PassWebPage's order
    };
    a.openProviderHelp = [&navigation] { navigation.open(SignInHelpRequest{}); };
    a.openProviderSignIn = [&navigation](std::function<void(bool)> done) {
        SignInRequest request;
        request.completion = done;
        if (!navigation.open(std::move(request))) {
            LOG_ERROR("Failed to init MVPDNavigationController");
            done(false);
        }
    };
    a.replay = [&navigation](const QString& guid) {
        VideoPlayerRequest request;
        request.videoGuid = guid;
        request.origin = QStringLiteral("Deeplink");
        navigation.openPlayer(std::move(request), PlayerReturn::toHome);
    };
    a.play = [&navigation](const QString& guid) {
        VideoPlayerRequest request;
        request.videoGuid = guid;
        request.origin = QStringLiteral("Deeplink");
        request.suppressTrialUsePrompt = true;
        navigation.openPlayer(std::move(request), PlayerReturn::toHome);
    };
    a.goHome = [&navigation] {
        navigation.navigateToMenuItem(MenuItem::home, NavigationOptions::closePlayer(), false);
    };
    a.close = [&navigation] { navigation.dismissPresented(true); };
    a.browseAllShows = [&navigation] {
        if (auto shows = navigation.makeScreen(ShowsRequest{QStringLiteral("All"), {}}))
            navigation.navigateToMenuItem(MenuItem::shows, std::move(shows),
                                          NavigationOptions::minimizeOrClosePlayer(), false);
    };
    BrowseModels* browse = &s.browse;
    a.loadEpisode = [browse](const QString& guid, std::function<void(std::optional<PassEpisode>)> done) {
        browse->videos.getVideoByGuid(guid.toStdString(), [done](Result<VideoWithIncludes> video) {
            if (!video) {
                LOG_INFO("Failed to get video with guid '" + video.error().description() + "'");
                done(std::nullopt);
                return;
            }
            done(passEpisode(videoItem(video->video, video->images, video->shows)));
        });
    };
    a.findFeaturedEpisode = [browse](std::function<void(std::optional<PassEpisode>)> done) {
        browse->homePages.fetchHomepageSlides(
            [browse, done](std::vector<HomeSlide> slides) {
                std::make_shared<FeaturedEpisodeSearch>(*browse, std::move(slides), done)->next();
            },
            [done](const AppError&) { done(std::nullopt); });
    };
    a.creditsLeft = [&s](std::int64_t left) { s.tracker.setEpisodeCreditsLeft(static_cast<int>(left)); };
    auto dma = [&context] {
        const auto& station = context.localAffiliateManager().currentLocalAffiliate();
        return station && station->dmaCode ? QString::fromStdString(*station->dmaCode) : QString();
    };
    analytics::AnalyticsTracker& tracker = s.tracker;
    a.signUpShown = [&tracker, dma] {
        tracker.trackTrialEmailSignUp(std::nullopt, std::nullopt);
        tracker.trackTrialSignUp(dma());
    };
    a.confirmationShown = [&tracker, dma] {
        tracker.trackTrialConfirmation(std::nullopt, std::nullopt);
        tracker.trackTrialSignUpConfirmation(dma());
    };
    a.creditScreenShown = [&tracker, dma](bool featured) {
        if (featured)
            tracker.trackTrialWelcome(false, dma(), std::nullopt);
        else
            tracker.trackCreditConfirmation(std::nullopt);
    };
    a.termsAccepted = [&context, &tracker](const QString& email) {
        context.userSettings().setOptedInToVideoServices(true);
        tracker.trackTrialTermsAccepted(email);
    };
    return a;
}

} // namespace

std::optional<Screen> trialSignupScreen(const TrialSignupRequest& request, ScreenServices& s) {
    auto workflow = std::make_shared<EpisodeTrialWorkflow>();
    workflow->authType = request.authType;
    workflow->mpxGUID = request.mpxGUID;
    if (request.closedWithoutActivation)
        workflow->confirmationScreenClosedWithoutActivationHandler =
            [done = request.closedWithoutActivation](EpisodeTrialWorkflow&) { done(); };
    auto controller = std::make_unique<TrialSignupController>(std::move(workflow), passActions(s));
    QObject::connect(&s.authentication, &AuthenticationManager::trialStateUpdating, controller.get(),
                     &TrialSignupController::trialStateUpdating);
    return Screen{Destination::trialSignup, QUrl(QStringLiteral("qrc:/Ostrel/Pass/TrialSignupPage.qml")),
                  std::move(controller)};
}

std::optional<Screen> trialEpisodeUseScreen(const TrialEpisodeUseRequest& request, ScreenServices& s) {
    PassActions actions = passActions(s);
    EpisodeUseMessage message = EpisodeUseMessage::activated;
    if (request.usingPass) {
        // The player asked: the choice goes back to it, which plays and spends the credit.
        message = EpisodeUseMessage::usingPass;
        if (request.watched)
            actions.play = [watched = request.watched](const QString&) { watched(); };
        if (request.cancelled)
            actions.goHome = request.cancelled;
    }
    return Screen{Destination::trialEpisodeUse, QUrl(QStringLiteral("qrc:/Ostrel/Pass/EpisodeUsePage.qml")),
                  std::make_unique<EpisodeUseController>(message, request.mpxId, std::move(actions))};
}

std::optional<Screen> trialLiveNotAvailableScreen(const TrialLiveNotAvailableRequest& request,
                                                  ScreenServices& s) {
    return Screen{Destination::trialLiveNotAvailable,
                  QUrl(QStringLiteral("qrc:/Ostrel/Pass/LiveNotInPassPage.qml")),
                  std::make_unique<LiveNotInPassController>(
                      LiveNotInPassController::Outcomes{request.userDidCompleteAuthentication,
                                                        request.userDidTapNotNowButton},
                      passActions(s))};
}

} // namespace ostrel
