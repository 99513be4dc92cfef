#pragma once

#include "analytics/PlaybackVocabulary.h"
#include "foundation/LifetimeGuard.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostrel {

class Clock;
struct ShowActions;

/// The offer to register a profile that may follow an addition to the favourites, and what
/// decides it: the viewer could have a profile and has none, and the offer has not shown in this
/// session, or the session is more than a day old.
struct RegistrationOffer {
    /// Profiles are on and their screens exist.
    std::function<bool()> profilesOffered = [] { return false; };
    std::function<bool()> profileSignedIn = [] { return false; };
    /// Whether the offer has shown since the session began, and when that was.
    std::function<bool()> shownThisSession = [] { return false; };
    std::function<QDateTime()> sessionStart = [] { return QDateTime(); };
    const Clock* clock = nullptr;
    /// Opens the offer with the show's title and its default season.
    std::function<void(const QString& showTitle, std::optional<std::int64_t> season)> open;
};

/// The show page's favourite button: whether the show is one of the viewer's favourites, the
/// change a tap starts with its confirmation, and the offer to register that may follow an
/// addition. The button shows the change at once; a change the store did not take puts it back
/// and shows the error alert. A stored change whose upload failed stands, and waits for the next
/// upload.
class ShowFavorite : public QObject {
    Q_OBJECT

public:
    /// `actions` outlives this button (the page's controller holds both).
    ShowFavorite(const ShowActions& actions, std::string urlAlias, QObject* parent = nullptr);

    bool isFavorite() const { return m_favorite; }
    /// Reads the stored answer again.
    void refresh();
    /// Flips the favourite and confirms it, unless the change cannot start (no viewer is known).
    void toggle(const analytics::AnalyticsShow& show);
    /// The confirmation has gone: a show just added may lead to the offer to register.
    void confirmationEnded(const QString& showTitle, std::optional<std::int64_t> season);
    /// Whether the confirmation's end offers registration now.
    bool shouldShowFavoriteCTA() const;

signals:
    void changed();
    /// The confirmation box's sentence; `added` picks its icon.
    void confirmed(const QString& text, bool added);

private:
    const ShowActions& m_actions;
    std::string m_alias;
    bool m_favorite = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
