// The search screen: its page, each term, the chosen result and the ways out of a search.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

namespace {

// Builds a fresh map on each call, so a caller can add its own properties without touching those
// of another event.
Properties searchPage() {
    return {{key(MixpanelProperty::PageName), text(MixpanelValue::Search)},
            {key(MixpanelProperty::PageType), text(MixpanelValue::Search)}};
}

} // namespace

void SearchEvents::trackSearchPageView() {
    Properties page = searchPage();
    // A page view belongs to no show or season, so both go out as explicit placeholders instead of
    // being left out. trackSearchResult uses NotAvailable for the show instead, so the two
    // placeholders are not interchangeable in reports.
    page.insert(key(MixpanelProperty::Season), text(MixpanelValue::NotSet));
    page.insert(key(MixpanelProperty::Show), text(MixpanelValue::NotSet));
    m_tracker.trackSplitViewAwarePageView(text(MixpanelValue::Search), {m_tracker.orientationAttributes()},
                                          page);
}

void SearchEvents::trackSearchWithTerm(const std::optional<QString>& term) {
    // What counts is whether a term is present, not whether it has text: an empty but present
    // string still reports the results state. The same text serves as the state's name and its
    // title.
    const QString state = text(term ? OmnitureValue::SearchResults : OmnitureValue::Search);
    Properties data = contextData(
        {{OmnitureProperty::Title, state}, {OmnitureProperty::ContentHub, text(OmnitureValue::Search)}});
    if (term)
        data.insert(key(OmnitureProperty::SearchTerm), *term);
    m_tracker.trackOmnitureState(state, OmnitureContextData::time, data);
}

void SearchEvents::trackSearchResult(const QString& term, int results) {
    Properties sent = searchPage();
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Show), text(MixpanelValue::NotAvailable));
    m_tracker.trackMixpanelEvent(text(MixpanelValue::Search), {m_tracker.orientationAttributes()}, sent);
    // The total advances after the event has been handed to the tracker; the other search events
    // that count a total keep this order too.
    m_tracker.advanceTotal(MixpanelProperty::TotalSearches);
}

void SearchEvents::trackSearchSelectResult(const QString& term, int results, int pagination,
                                           const QString& showTitle, const QString& guid, int index) {
    Properties sent = searchPage();
    // Zero and negative counts both choose the no-results title, while the count itself is sent
    // unchanged below. With results = 0 the title is SearchNoResults; with results = 1 it is
    // SearchResults.
    sent.insert(key(MixpanelProperty::CustomShelfTitle),
                text(results <= 0 ? MixpanelValue::SearchNoResults : MixpanelValue::SearchResults));
    // The property key is the text of a MixpanelValue, the same text that names the event, so
    // changing that value changes both.
    sent.insert(text(MixpanelValue::SearchOutcome), text(MixpanelValue::SelectResult));
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Show), showTitle);
    sent.insert(key(MixpanelProperty::Destination), guid);
    sent.insert(key(MixpanelProperty::Pagination), pagination);
    // Positions are reported from 1: the first result has index 0 and is sent as 1.
    sent.insert(key(MixpanelProperty::ContentPosition), index + 1);
    m_tracker.trackMixpanelEvent(text(MixpanelValue::SearchOutcome), {m_tracker.orientationAttributes()},
                                 sent);
    m_tracker.advanceTotal(MixpanelProperty::TotalSearchSelectResult);
}

// Differs from trackSearchBrowse only in the outcome and the total passed on, so a change to the
// shared payload belongs in trackSearchOutcome.
void SearchEvents::trackSearchAgain(const QString& term, int results, int pagination) {
    trackSearchOutcome(MixpanelValue::SearchAgain, MixpanelProperty::TotalSearchAgain, term, results,
                       pagination);
}

void SearchEvents::trackSearchBrowse(const QString& term, int results, int pagination) {
    trackSearchOutcome(MixpanelValue::Browse, MixpanelProperty::TotalSearchBrowse, term, results, pagination);
}

// Sends the event that trackSearchSelectResult also sends, but without a show, destination or
// position, since no result was chosen. The caller must pass an outcome and a total that match,
// because nothing here ties one to the other.
void SearchEvents::trackSearchOutcome(MixpanelValue outcome, MixpanelProperty total, const QString& term,
                                      int results, int pagination) {
    Properties sent = searchPage();
    sent.insert(text(MixpanelValue::SearchOutcome), text(outcome));
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Pagination), pagination);
    m_tracker.trackMixpanelEvent(text(MixpanelValue::SearchOutcome), {m_tracker.orientationAttributes()},
                                 sent);
    m_tracker.advanceTotal(total);
}

} // namespace ostrel::analytics
