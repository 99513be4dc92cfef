#include "screens/navigation/NavigationContainer.h"

#include "content/model/Video.h"
#include "foundation/Log.h"

#include <QPointer>

// Opening the on-demand and live players over home, and where closing one leads.

namespace ostrel {

bool NavigationContainer::openPlayer(Destination destination, const QVariantMap& parameters, bool animated,
                                     bool handlesExit) {
    auto screen = m_registry.make(destination, parameters);
    // An open player closes before the new one opens, always over home.
    goHomeClosingPlayer();
    if (!screen) {
        LOG_ERROR("Failed to init PlayerViewController");
        return false;
    }
    if (auto* player = dynamic_cast<PlayerScreenDelegate*>(screen->controller.get()); player && handlesExit) {
        QPointer<NavigationContainer> self(this);
        player->willClose = [self, animated](const PlayerExit& exit) {
            if (self)
                self->playerWillClose(exit, animated);
        };
    }
    present(std::move(*screen), animated);
    return true;
}

void NavigationContainer::playerWillClose(const PlayerExit& exit, bool animated) {
    if (!exit.success) {
        goHomeClosingPlayer();
        return;
    }
    if (!exit.showName || exit.showName->isEmpty()) {
        LOG_ERROR("Show name missing from show");
        return;
    }
    auto page = m_registry.make(Destination::showDetail, {{QStringLiteral("show-title"), *exit.showName}});
    if (!page) {
        goHomeClosingPlayer();
        return;
    }
    navigateToShowsMenuItem(std::move(*page), std::nullopt, animated);
}

void NavigationContainer::navigateToVODPlayer(const QString& videoGuid, const QString& origin,
                                              bool suppressTrialUsePrompt, bool animated) {
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), videoGuid},
                {QStringLiteral("origin"), origin},
                {QStringLiteral("suppressTrialUsePrompt"), suppressTrialUsePrompt}},
               animated, true);
}

void NavigationContainer::navigateToVODPlayerWithResume(const QString& videoGuid, const QString& origin,
                                                        bool suppressTrialUsePrompt,
                                                        std::optional<int> resumeFrom, bool animated) {
    if (!resumeFrom) {
        LOG_ERROR("Failed to init PlayerViewController");
        goHomeClosingPlayer();
        return;
    }
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), videoGuid},
                {QStringLiteral("origin"), origin},
                {QStringLiteral("suppressTrialUsePrompt"), suppressTrialUsePrompt},
                {QStringLiteral("resumeFrom"), *resumeFrom}},
               animated, true);
}

void NavigationContainer::navigateToVODPlayerWithResume(const Video& video, const QString& origin,
                                                        bool animated) {
    if (!video.guid) {
        LOG_ERROR("Failed to init PlayerViewController or show name nil");
        goHomeClosingPlayer();
        return;
    }
    openPlayer(Destination::vodPlayer,
               {{QStringLiteral("videoGuid"), QString::fromStdString(*video.guid)},
                {QStringLiteral("origin"), origin}},
               animated, true);
}

void NavigationContainer::navigateToLivePlayer(const QString& origin, bool animated) {
    openPlayer(Destination::livePlayer, {{QStringLiteral("origin"), origin}}, animated, false);
}

} // namespace ostrel
