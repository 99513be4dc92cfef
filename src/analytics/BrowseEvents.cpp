// Page views and taps of the browse screens: the player pages, show listing, show page,
// schedule and watchlist, tile clicks and the choice of a TV provider.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "analytics/OmnitureVocabulary.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using OP = OmnitureProperty;
using OV = OmnitureValue;

} // namespace

void AnalyticsTracker::trackSplitViewAwarePageView(const QString& page, const Encodables& encodables,
                                                   const Properties& properties) {
    Properties sent = properties;
    if (m_splitScreen && m_splitScreen())
        sent.insert(key(MixpanelProperty::FeatureUseSplitView), true);
    trackPageView(page, encodables, sent);
}

void AnalyticsTracker::trackVideoDetail(const QString& showName, const QString& episodeTitle) {
    const QString page = text(OV::VideoPlayer);
    trackOmnitureState(page, OmnitureContextData::time,
                       contextData({{OP::Title, page},
                                    {OP::ContentHub, page},
                                    {OP::Program, showName},
                                    {OP::EpisodeTitle, episodeTitle}}));
}

void AnalyticsTracker::trackLiveVideoDetail() {
    const QString page = text(OV::LinearVideoPlayer);
    trackOmnitureState(page, OmnitureContextData::time,
                       contextData({{OP::Title, page}, {OP::ContentHub, page}}));
}

void AnalyticsTracker::trackShowListing(const QString& filterName) {
    const QString state = text(OV::ShowListingTitle, filterName);
    trackOmnitureState(state, OmnitureContextData::time,
                       contextData({{OP::Title, state}, {OP::ContentHub, text(OV::ShowListing)}}));
    trackSplitViewAwarePageView(text(MixpanelValue::ShowListingPage, filterName), {orientationAttributes()},
                                {{key(MixpanelProperty::PageType), text(MixpanelValue::ShowListing)}});
}

void AnalyticsTracker::trackShowDetailLoad(const QString& showName) {
    // The state is "SERIES" with only its first letter kept in capitals.
    const QString upper = text(OV::Series);
    const QString series = upper.left(1) + upper.mid(1).toLower();
    trackOmnitureState(series, OmnitureContextData::time,
                       contextData({{OP::Title, series}, {OP::Program, showName}, {OP::ContentHub, series}}));
}

void AnalyticsTracker::trackShowHomePage(const QString& showName, const QString& section,
                                         std::optional<int> season) {
    trackSplitViewAwarePageView(text(MixpanelValue::ShowDetailPage, section), {orientationAttributes()},
                                {{key(MixpanelProperty::PageType), text(MixpanelValue::ShowDetail)},
                                 {key(MixpanelProperty::Show), showName},
                                 {key(MixpanelProperty::Season),
                                  season ? QVariant(*season) : QVariant(text(MixpanelValue::NotSet))}});
}

void AnalyticsTracker::trackSchedule() {
    const QString page = text(OV::ScheduleTitleAndContentHub);
    trackOmnitureState(page, OmnitureContextData::time,
                       contextData({{OP::Title, page}, {OP::ContentHub, page}}));
    trackSplitViewAwarePageView(text(MixpanelValue::Schedule), {orientationAttributes()},
                                {{key(MixpanelProperty::PageType), text(MixpanelValue::Schedule)}});
    updatePeople(
        [](MixpanelPeople& people) { incrementPeopleCounter(MixpanelProperty::TotalScheduleViews, people); });
    ++m_sessionScheduleViewCount;
}

void AnalyticsTracker::trackWatchlist() {
    const QString page = text(OV::Watchlist);
    trackOmnitureState(page, OmnitureContextData::time,
                       contextData({{OP::Title, page}, {OP::ContentHub, page}}));
}

void AnalyticsTracker::trackHomepageItemClicked(const std::optional<AnalyticsVideo>& video,
                                                const std::optional<AnalyticsShow>& show,
                                                const std::optional<Properties>& properties) {
    trackTileClick(MixpanelValue::Homepage, video, show, properties);
}

void AnalyticsTracker::trackShowHomePageItemClicked(const std::optional<AnalyticsVideo>& video,
                                                    const std::optional<AnalyticsShow>& show,
                                                    const std::optional<Properties>& properties) {
    trackTileClick(MixpanelValue::ShowDetail, video, show, properties);
}

void AnalyticsTracker::trackTileClick(MixpanelValue page, const std::optional<AnalyticsVideo>& video,
                                      const std::optional<AnalyticsShow>& show,
                                      const std::optional<Properties>& properties) {
    Properties sent = properties.value_or(Properties{});
    sent.insert(key(MixpanelProperty::PageName), text(page));
    sent.insert(key(MixpanelProperty::PageType), text(page));
    if (video) {
        sent.insert(key(MixpanelProperty::Show), orNotSet(video->showShortTitle));
        sent.insert(key(MixpanelProperty::Season), orNotSet(video->seasonNumber));
        sent.insert(key(MixpanelProperty::ItemClickedName), orNotSet(video->title));
        sent.insert(key(MixpanelProperty::ItemClickedType), orNotSet(video->videoType));
    } else if (show) {
        sent.insert(key(MixpanelProperty::Show), orNotSet(show->shortTitle));
        sent.insert(key(MixpanelProperty::Season), text(MixpanelValue::NotSet));
        sent.insert(key(MixpanelProperty::ItemClickedName), orNotSet(show->shortTitle));
        sent.insert(key(MixpanelProperty::ItemClickedType), text(MixpanelValue::Show));
    }
    sent.insert(key(MixpanelProperty::ClickActionType), text(MixpanelValue::CustomShelf));
    trackMixpanelEvent(text(MixpanelValue::ClickAction), {orientationAttributes()}, sent);
}

void AnalyticsTracker::trackMVPDSelected(const std::optional<QString>& provider,
                                         const std::optional<QString>& show,
                                         const std::optional<QString>& season) {
    if (!provider)
        return;
    setPendingMVPD(provider);
    trackOmnitureAction(text(MVPDTrackingEvent::MVPDSelected, *provider),
                        OmnitureContextData::time | OmnitureContextData::adobePass,
                        contextData({{OP::Title, text(OV::OpenMVPDSelector)},
                                     {OP::PassSelected, text(OV::True)},
                                     {OP::PassMVPD, *provider}}));
    trackMixpanelEvent(text(MixpanelValue::ClickAction), {},
                       Properties{{key(MixpanelProperty::PageName), text(MixpanelValue::MVPDPicker)},
                                  {key(MixpanelProperty::PageType), text(MixpanelValue::AuthFunnel)},
                                  {key(MixpanelProperty::ClickActionType), text(MixpanelValue::Navigation)},
                                  {key(MixpanelProperty::Show), orNotSet(show)},
                                  {key(MixpanelProperty::Season), orNotSet(season)},
                                  {key(MixpanelProperty::MenuSelection), *provider},
                                  {key(MixpanelProperty::MVPD), *provider}});
}

void AnalyticsTracker::trackForceTouch() {
    trackSplitViewAwarePageView(text(MixpanelValue::ForceTouchVideoDetail), {orientationAttributes()},
                                {{key(MixpanelProperty::PageType), text(MixpanelValue::VideoDetails)}});
}

} // namespace ostrel::analytics
