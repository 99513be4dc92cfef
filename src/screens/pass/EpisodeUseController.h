#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/pass/PassActions.h"
#include "ui/kit/ContentState.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace ostrel {

/// The credit screen: what a pass credit buys, how many are left, and one episode to watch with
/// it, given by its guid or, without one, the first featured episode that needs a credit. WATCH
/// NOW waits for an episode; the credit itself is spent by the player that plays it.
class EpisodeUseController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the preview pass's screens")
    Q_PROPERTY(int credits READ credits NOTIFY changed FINAL)
    Q_PROPERTY(QString creditsCaption READ creditsCaption NOTIFY changed FINAL)
    Q_PROPERTY(bool alreadyActive READ alreadyActive CONSTANT FINAL)
    Q_PROPERTY(bool hasEpisode READ hasEpisode NOTIFY changed FINAL)
    /// The episode's tile: loading, ready once it came, empty without one (also when its load
    /// failed, which the screen does not show).
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeTitle READ episodeTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeSubtitle READ episodeSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(QString episodeDescription READ episodeDescription NOTIFY changed FINAL)
    Q_PROPERTY(QUrl episodeImage READ episodeImage NOTIFY changed FINAL)
    Q_PROPERTY(bool canWatch READ canWatch NOTIFY changed FINAL)
    Q_PROPERTY(bool faqOffered READ faqOffered CONSTANT FINAL)
    Q_PROPERTY(bool featured READ featured CONSTANT FINAL)
    Q_PROPERTY(bool offersHowItWorks READ offersHowItWorks CONSTANT FINAL)

public:
    EpisodeUseController(EpisodeUseMessage message, std::optional<QString> mpxId, PassActions actions,
                         QObject* parent = nullptr);
    ~EpisodeUseController() override;

    /// The title for a size class (SizeClass's value, -1 for none), its bold words marked with
    /// <b> (the texts are the app's own). A full tablet screen breaks the credit sentence in two.
    Q_INVOKABLE QString title(int sizeClass = -1) const;
    int credits() const { return static_cast<int>(m_credits); }
    QString creditsCaption() const;
    bool alreadyActive() const { return m_message == EpisodeUseMessage::resumed; }
    bool hasEpisode() const { return m_episode.has_value(); }
    ContentState::Value state() const { return m_state; }
    QString episodeTitle() const { return m_episode ? m_episode->title : QString(); }
    QString episodeSubtitle() const { return m_episode ? m_episode->subtitle : QString(); }
    QString episodeDescription() const { return m_episode ? m_episode->description : QString(); }
    QUrl episodeImage() const { return m_episode ? m_episode->image : QUrl(); }
    bool canWatch() const { return m_mpxId.has_value() && !m_mpxId->isEmpty(); }
    const std::optional<QString>& mpxId() const { return m_mpxId; }
    bool faqOffered() const { return bool(m_actions.openWebPage); }
    /// About a featured episode found for it, not one it was given.
    bool featured() const { return m_featured; }
    /// Only the featured episode's screen of a pass just activated explains the pass.
    bool offersHowItWorks() const { return m_featured && m_message == EpisodeUseMessage::activated; }

    /// Shown again: the count follows the sign-in state of this moment.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void watchNow();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void linkProvider();
    /// The featured episode's alternative: every show, neither WATCH NOW's nor CANCEL's way.
    Q_INVOKABLE void browseAllShows();
    /// The FAQ of the explanation, over this screen.
    Q_INVOKABLE void openFaq();

signals:
    void changed();

private:
    void loaded(std::optional<PassEpisode> episode);

    EpisodeUseMessage m_message;
    std::optional<QString> m_mpxId;
    bool m_featured = false;
    PassActions m_actions;
    std::optional<PassEpisode> m_episode;
    std::int64_t m_credits = 0;
    ContentState::Value m_state = ContentState::Empty;
    bool m_done = false;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
