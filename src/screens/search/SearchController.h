#pragma once

#include "screens/search/SearchResultsModel.h"
#include "screens/search/SearchViewModel.h"
#include "ui/kit/ContentState.h"
#include "ui/navigation/NavigationScreenDelegate.h"
#include "ui/navigation/NavigationScrollFader.h"
#include "ui/navigation/ViewAnimator.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class ChromeControl;

/// The search events the screen reports.
struct SearchAnalytics {
    std::function<void()> pageView = [] {};
    std::function<void(const std::optional<QString>& term)> search = [](const std::optional<QString>&) {};
    /// term, results, page, show title, show guid (its sort title), position
    std::function<void(const QString&, int, int, const QString&, const QString&, int)> selectResult =
        [](const QString&, int, int, const QString&, const QString&, int) {};
    /// term, results, page: the viewer searched and left without choosing a result.
    std::function<void(const QString&, int, int)> browse = [](const QString&, int, int) {};
};

/// What the search screen asks of the rest of the app.
struct SearchActions {
    /// Opens the show page of a result by the show's address name, minimising or closing a player.
    std::function<void(const QString& urlAlias)> openShow;
    /// The remote tweak's placeholder; none or empty for the default text.
    std::function<std::optional<QString>()> placeholderTweak;
    SearchAnalytics analytics;
    /// The container whose chrome fades while the results scroll; none leaves it alone.
    ChromeControl* chrome = nullptr;
    /// Brings the tiles in one after another; shared by every search screen of the run.
    ViewAnimator* appearance = nullptr;
};

/// The search screen: a text field whose every change searches, and the results below it page by
/// page, or the featured shows when nothing was found. The view model outlives the screen, which
/// restores its text and results from it each time it is shown.
class SearchController : public QObject, public NavigationScreenDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search screen's factory")
    Q_PROPERTY(ostrel::SearchResultsModel* results READ results CONSTANT FINAL)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT FINAL)
    Q_PROPERTY(QString headerText READ headerText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool headerShown READ headerShown NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString emptyResultsText READ emptyResultsText NOTIFY stateChanged FINAL)
    /// Loading while a text's page is on its way, empty once its search found nothing (a failed
    /// first page too, which shows the empty-results label and the featured shows), else ready.
    /// There is no failed state.
    Q_PROPERTY(ostrel::ContentState::Value state READ state NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool featuredShown READ featuredShown NOTIFY stateChanged FINAL)
    Q_PROPERTY(ostrel::NavigationScrollFader* fader READ fader CONSTANT FINAL)
    Q_PROPERTY(ostrel::ViewAnimator* appearance READ appearance CONSTANT FINAL)

public:
    SearchController(SearchViewModel& model, SearchActions actions, QObject* parent = nullptr);
    ~SearchController() override;

    SearchResultsModel* results() { return &m_results; }
    QString placeholder() const;
    QString headerText() const;
    bool headerShown() const { return !headerText().isEmpty(); }
    QString emptyResultsText() const;
    ContentState::Value state() const;
    bool featuredShown() const { return m_model.shouldShowNoResults(); }
    NavigationScrollFader* fader() const { return m_fader.get(); }
    ViewAnimator* appearance() const { return m_actions.appearance; }
    const QString& term() const { return m_term; }

    /// The screen is shown: the text to put back in the field (the last search, or what was
    /// typed and not searched), empty for none.
    Q_INVOKABLE QString appear();
    /// The screen goes: a typed text that is not the query is kept for the next visit.
    Q_INVOKABLE void disappear(const QString& fieldText);
    /// Every change of the field's text searches at once.
    Q_INVOKABLE void textEdited(const QString& text);
    Q_INVOKABLE void clear();
    /// The viewer scrolled while the end of the list was in view.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void openResult(int row);

    std::optional<QString> screenTitle() const override;
    bool supportsFadeOnScroll() const override { return true; }
    QString styleName() const override { return QStringLiteral("search"); }

signals:
    void stateChanged();

private:
    void didFinishLoadingResults();
    void refresh();
    const std::vector<ShowListingCellModel>& shownList() const;

    SearchViewModel& m_model;
    SearchActions m_actions;
    std::unique_ptr<NavigationScrollFader> m_fader;
    SearchResultsModel m_results;
    QString m_term;
    /// The last search found nothing; cleared with the results.
    bool m_foundNothing = false;
    bool m_firstSearchQueryInitiated = false;
    bool m_shouldTrackOnDeinit = true;
};

} // namespace ostrel
