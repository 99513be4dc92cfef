/*
 * Drives the search screen on top of a view model that lives longer than it does. Edits, clearing
 * and paging go to the model; its signals come back here, and refresh() then copies the list to
 * show into the results model and tells the view to read its texts and state again. The controller
 * itself keeps the shown term, whether the last search found nothing, and what it needs to report
 * analytics. Call appear() at each showing to restore these from the model, and disappear() when
 * the screen goes.
 */
#include "screens/search/SearchController.h"

#include "foundation/Log.h"
#include "ui/navigation/ChromeControl.h"
#include "ui/text/Strings.h"

namespace ostrel {

namespace {

QString localized(const char* key, const char* fallback) {
    return Strings::text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

} // namespace

SearchController::SearchController(SearchViewModel& model, SearchActions actions, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions)) {
    // Without a chrome there is no fader, and fader() returns null.
    if (m_actions.chrome) {
        m_fader = std::make_unique<NavigationScrollFader>(*m_actions.chrome);
        FaderConfiguration configuration;
        configuration.fadeHome = false;
        configuration.fadeSecondaryButton = false;
        configuration.fadeNavOnlyOnCxR = true;
        m_fader->applyConfiguration(configuration);
    }
    // The model outlives this screen; with this as the context object, Qt drops the connection
    // when the controller is destroyed.
    connect(&m_model, &SearchViewModel::didClearSearchResults, this, [this] {
        m_foundNothing = false;
        refresh();
    });
    connect(&m_model, &SearchViewModel::didFinishLoadingResults, this,
            &SearchController::didFinishLoadingResults);
    connect(&m_model, &SearchViewModel::featuredChanged, this, &SearchController::refresh);
    m_actions.analytics.pageView();
    m_actions.analytics.search(std::nullopt);
}

// Browsing is reported only if a search was made or found again by appear(), and no result was
// opened from this screen.
SearchController::~SearchController() {
    if (m_firstSearchQueryInitiated && m_shouldTrackOnDeinit)
        m_actions.analytics.browse(m_term, static_cast<int>(m_model.showModels().size()),
                                   static_cast<int>(m_model.currentPage()));
}

QString SearchController::placeholder() const {
    if (m_actions.placeholderTweak) {
        if (auto tweak = m_actions.placeholderTweak(); tweak && !tweak->isEmpty())
            return *tweak;
    }
    return localized("Search-Form-TextField-Placeholder", "What are you looking for?");
}

// Empty while a page is loading, also when a further page of a shown list is on its way. One hit
// gives "We found 1 related result" in the default text, two give "results".
QString SearchController::headerText() const {
    const auto n = m_model.showModels().size();
    if (!m_model.isLoading() && n > 0)
        return localized("Search-Results-Found", "We found #{results-found} related #{results-plural}")
            .replace(QStringLiteral("#{results-found}"), QString::number(n))
            .replace(QStringLiteral("#{results-plural}"),
                     n == 1 ? QStringLiteral("result") : QStringLiteral("results"));
    if (m_model.shouldShowNoResults())
        return localized("Search-Results-Recommended", "You might like these popular shows");
    return {};
}

ContentState::Value SearchController::state() const {
    // Tested first, so a search already known to be empty stays Empty even while a further page
    // loads.
    if (m_foundNothing)
        return ContentState::Empty;
    // A search the screen did not start (one still running when it came back) has no spinner.
    return m_model.isLoading() && !m_term.isEmpty() ? ContentState::Loading : ContentState::Ready;
}

QString SearchController::emptyResultsText() const {
    return localized("Search-Empty-Label-Text", "Sorry, there are no results for...") +
           QStringLiteral(" \u201C") + m_term + QStringLiteral("\u201D");
}

std::optional<QString> SearchController::screenTitle() const {
    return localized("Search-Header-Label-Title", "SEARCH");
}

// Text typed but not searched wins for the field only: with the query "opera" and the unqueried
// text "oper", the field gets "oper" while m_term stays "opera", the text the results belong to.
// If the model has no loaded page, the field starts empty.
QString SearchController::appear() {
    m_firstSearchQueryInitiated = m_model.hasLoadedPage();
    QString text;
    if (m_firstSearchQueryInitiated) {
        if (m_model.query()) {
            m_term = *m_model.query();
            text = m_term;
            m_actions.analytics.search(m_model.query());
        }
        if (m_model.unqueriedText())
            text = *m_model.unqueriedText();
    }
    // Read from the model, because the search may have ended before this controller was there to
    // hear its signal.
    m_foundNothing = m_model.shouldShowNoResults();
    refresh();
    return text;
}

// With no query at all, the field's text is stored whatever it is, even empty.
void SearchController::disappear(const QString& fieldText) {
    if (!m_model.query() || *m_model.query() != fieldText)
        m_model.setUnqueriedText(fieldText);
}

void SearchController::textEdited(const QString& text) {
    m_firstSearchQueryInitiated = true;
    m_model.reset();
    LOG_DEBUG("search for " + text.toStdString());
    // Must come before loadFirstPage(), whose clearing signal already refreshes the view, and the
    // view's state and texts read m_term.
    m_term = text;
    m_model.loadFirstPage(text);
    // The model enters its loading state only after its clearing signal, so the refreshes made by
    // that signal can't show the spinner; this one does.
    refresh();
}

void SearchController::clear() {
    m_model.clear();
    m_term.clear();
    // Needed although the model's signal has already refreshed: at that moment neither m_term nor
    // the loading state had been settled.
    refresh();
}

void SearchController::loadMore() {
    m_model.loadNextPageIfNeeded();
    refresh();
}

// The row counts in the list on screen, so under "no results" it picks a featured show. A row
// outside that list, or a missing openShow, only logs.
void SearchController::openResult(int row) {
    const auto& list = shownList();
    if (row < 0 || static_cast<std::size_t>(row) >= list.size() || !m_actions.openShow) {
        LOG_ERROR("Failed to init ShowDetailViewController");
        return;
    }
    const ShowQo& show = list[static_cast<std::size_t>(row)].show;
    m_actions.analytics.selectResult(
        m_term, static_cast<int>(m_model.showModels().size()), static_cast<int>(m_model.currentPage()),
        QString::fromStdString(show.sortTitle), QString::fromStdString(show.sortTitle), row);
    // Set before openShow, so that it already holds if opening the show takes this screen down.
    // Nothing sets it back.
    m_shouldTrackOnDeinit = false;
    m_actions.openShow(QString::fromStdString(show.seriesName));
}

// Runs after each page, failed ones included. When a later page fails, the earlier tiles are still
// there, so the screen does not turn to Empty.
void SearchController::didFinishLoadingResults() {
    m_foundNothing = m_model.showModels().empty();
    refresh();
    m_actions.analytics.search(m_model.query());
}

const std::vector<ShowListingCellModel>& SearchController::shownList() const {
    return m_model.shouldShowNoResults() ? m_model.featuredShowModels() : m_model.showModels();
}

void SearchController::refresh() {
    // The rows change before the signal, so bindings that react to it find the new list in place.
    m_results.setResults(shownList());
    emit stateChanged();
}

} // namespace ostrel
