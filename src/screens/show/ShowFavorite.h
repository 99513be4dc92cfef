#pragma once

#include "analytics/PlaybackVocabulary.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ostrel {

struct ShowActions;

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

signals:
    void changed();
    /// The confirmation box's sentence; `added` picks its icon.
    void confirmed(const QString& text, bool added);

private:
    const ShowActions& m_actions;
    std::string m_alias;
    bool m_favorite = false;
};

} // namespace ostrel
