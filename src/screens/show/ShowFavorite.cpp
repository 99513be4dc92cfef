#include "screens/show/ShowFavorite.h"

#include "analytics/BrowseEvents.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "platform/Clock.h"
#include "screens/show/ShowController.h"
#include "ui/text/Strings.h"

#include <memory>
#include <utility>

namespace ostrel {

ShowFavorite::ShowFavorite(const ShowActions& actions, std::string urlAlias, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_alias(std::move(urlAlias)) {}

void ShowFavorite::refresh() {
    const bool stored = m_actions.isFavorite(m_alias);
    if (stored != std::exchange(m_favorite, stored))
        emit changed();
}

void ShowFavorite::toggle(const analytics::AnalyticsShow& show) {
    if (!m_actions.setFavorite)
        return;
    const bool wasFavorite = m_favorite;
    // The first answer is the store's. A change stored here whose upload failed still stands and
    // is uploaded again later, so only a change the store did not take is the viewer's to hear
    // about: what the store holds by the time the upload fails may be a later tap's doing.
    auto storeAnswer = std::make_shared<bool>(true);
    const bool started =
        m_actions.setFavorite(m_alias, !wasFavorite, m_lifetime.bind([this, storeAnswer](bool ok) {
            const bool fromStore = std::exchange(*storeAnswer, false);
            refresh();
            if (!ok && fromStore)
                m_actions.alert(Strings::text(QStringLiteral("ShowDetail-Favorites-Error"),
                                              QStringLiteral("Your favorites could not be changed.")));
        }));
    if (!started) {
        LOG_ERROR("ShowDetailsViewModel: Failed to toggle favorite setting for '" + m_alias +
                  "': vornUserID is unknown");
        return;
    }
    if (m_actions.events)
        m_actions.events->trackFavorite(show, wasFavorite);
    if (m_favorite == wasFavorite) {
        m_favorite = !wasFavorite;
        emit changed();
    }
    const QString operation =
        Strings::text(wasFavorite ? QStringLiteral("ShowDetail-Favorites-Remove-Operation")
                                  : QStringLiteral("ShowDetail-Favorites-Add-Operation"));
    emit confirmed(
        text::applyingReplacementMap(
            Strings::text(QStringLiteral("ShowDetail-Favorites-Modal-Text")),
            std::vector<std::pair<QString, QString>>{{QStringLiteral("operation-type"), operation}}),
        !wasFavorite);
}

bool ShowFavorite::shouldShowFavoriteCTA() const {
    // A day-old session offers again, as a session begun anew would.
    constexpr qint64 kSessionOfferSeconds = 86'400;
    const RegistrationOffer& offer = m_actions.registrationOffer;
    if (!m_favorite || !offer.profilesOffered() || offer.profileSignedIn())
        return false;
    if (!offer.shownThisSession())
        return true;
    const QDateTime start = offer.sessionStart();
    return offer.clock && start.isValid() && start.secsTo(offer.clock->now()) > kSessionOfferSeconds;
}

void ShowFavorite::confirmationEnded(const QString& showTitle, std::optional<std::int64_t> season) {
    if (m_actions.registrationOffer.open && shouldShowFavoriteCTA())
        m_actions.registrationOffer.open(showTitle, season);
}

} // namespace ostrel
