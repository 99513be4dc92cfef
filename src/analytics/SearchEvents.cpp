// The search screen: its page, each term, the chosen result and the ways out of a search.

#include "analytics/AnalyticsTracker.h"

namespace ostrel::analytics {

namespace {

Properties searchPage() {
    return {{key(MixpanelProperty::PageName), text(MixpanelValue::Search)},
            {key(MixpanelProperty::PageType), text(MixpanelValue::Search)}};
}

} // namespace

void AnalyticsTracker::trackSearchPageView() {
    Properties page = searchPage();
    page.insert(key(MixpanelProperty::Season), text(MixpanelValue::NotSet));
    page.insert(key(MixpanelProperty::Show), text(MixpanelValue::NotSet));
    trackSplitViewAwarePageView(text(MixpanelValue::Search), {orientationAttributes()}, page);
}

void AnalyticsTracker::trackSearchWithTerm(const std::optional<QString>& term) {
    const QString state = text(term ? OmnitureValue::SearchResults : OmnitureValue::Search);
    Properties data = contextData(
        {{OmnitureProperty::Title, state}, {OmnitureProperty::ContentHub, text(OmnitureValue::Search)}});
    if (term)
        data.insert(key(OmnitureProperty::SearchTerm), *term);
    trackOmnitureState(state, OmnitureContextData::time, data);
}

void AnalyticsTracker::trackSearchResult(const QString& term, int results) {
    Properties sent = searchPage();
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Show), text(MixpanelValue::NotAvailable));
    trackMixpanelEvent(text(MixpanelValue::Search), {orientationAttributes()}, sent);
    advanceTotal(MixpanelProperty::TotalSearches);
}

void AnalyticsTracker::trackSearchSelectResult(const QString& term, int results, int pagination,
                                               const QString& showTitle, const QString& guid, int index) {
    Properties sent = searchPage();
    sent.insert(key(MixpanelProperty::CustomShelfTitle),
                text(results <= 0 ? MixpanelValue::SearchNoResults : MixpanelValue::SearchResults));
    sent.insert(text(MixpanelValue::SearchOutcome), text(MixpanelValue::SelectResult));
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Show), showTitle);
    sent.insert(key(MixpanelProperty::Destination), guid);
    sent.insert(key(MixpanelProperty::Pagination), pagination);
    sent.insert(key(MixpanelProperty::ContentPosition), index + 1);
    trackMixpanelEvent(text(MixpanelValue::SearchOutcome), {orientationAttributes()}, sent);
    advanceTotal(MixpanelProperty::TotalSearchSelectResult);
}

void AnalyticsTracker::trackSearchAgain(const QString& term, int results, int pagination) {
    trackSearchOutcome(MixpanelValue::SearchAgain, MixpanelProperty::TotalSearchAgain, term, results,
                       pagination);
}

void AnalyticsTracker::trackSearchBrowse(const QString& term, int results, int pagination) {
    trackSearchOutcome(MixpanelValue::Browse, MixpanelProperty::TotalSearchBrowse, term, results, pagination);
}

void AnalyticsTracker::trackSearchOutcome(MixpanelValue outcome, MixpanelProperty total, const QString& term,
                                          int results, int pagination) {
    Properties sent = searchPage();
    sent.insert(text(MixpanelValue::SearchOutcome), text(outcome));
    sent.insert(key(MixpanelProperty::SearchTerm), term);
    sent.insert(key(MixpanelProperty::SearchResults), results);
    sent.insert(key(MixpanelProperty::Pagination), pagination);
    trackMixpanelEvent(text(MixpanelValue::SearchOutcome), {orientationAttributes()}, sent);
    advanceTotal(total);
}

} // namespace ostrel::analytics
