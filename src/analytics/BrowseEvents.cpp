// Page views and taps of the browse screens: the player pages, show listing, show page,
// schedule and watchlist, tile clicks, favourites and the choice of a TV provider.

#include "analytics/AnalyticsTracker.h"
#include "analytics/EventSupport.h"
#include "analytics/OmnitureVocabulary.h"

namespace ostrel::analytics {

using namespace support;

namespace {

using OP = OmnitureProperty;
using OV = OmnitureValue;

} // namespace

// Sends an Omniture state and no Mixpanel page view. The player page's text serves at once as
// state name, title and content hub, so the show and the episode are told apart by their own two
// properties.
void BrowseEvents::trackVideoDetail(const QString& showName, const QString& episodeTitle) {
    const QString page = text(OV::VideoPlayer);
    m_tracker.trackOmnitureState(page, OmnitureContextData::time,
                                 contextData({{OP::Title, page},
                                              {OP::ContentHub, page},
                                              {OP::Program, showName},
                                              {OP::EpisodeTitle, episodeTitle}}));
}

// Same shape as the detail page above, with the live player's text and without programme or
// episode.
void BrowseEvents::trackLiveVideoDetail() {
    const QString page = text(OV::LinearVideoPlayer);
    m_tracker.trackOmnitureState(page, OmnitureContextData::time,
                                 contextData({{OP::Title, page}, {OP::ContentHub, page}}));
}

// The filter name goes into the state, the title and the Mixpanel page name, while the content hub
// and the page type keep the unfiltered text. Views under different filters can thus still be
// grouped as one listing.
void BrowseEvents::trackShowListing(const QString& filterName) {
    const QString state = text(OV::ShowListingTitle, filterName);
    m_tracker.trackOmnitureState(state, OmnitureContextData::time,
                                 contextData({{OP::Title, state}, {OP::ContentHub, text(OV::ShowListing)}}));
    m_tracker.trackSplitViewAwarePageView(
        text(MixpanelValue::ShowListingPage, filterName), {m_tracker.orientationAttributes()},
        {{key(MixpanelProperty::PageType), text(MixpanelValue::ShowListing)}});
}

void BrowseEvents::trackShowDetailLoad(const QString& showName) {
    // The state is "SERIES" with only its first letter kept in capitals.
    const QString upper = text(OV::Series);
    // `left(1)` keeps the first letter and `mid(1)` takes the rest: "S" and "ERIES" become
    // "Series". On an empty text both return empty strings, so no length check is needed.
    const QString series = upper.left(1) + upper.mid(1).toLower();
    m_tracker.trackOmnitureState(
        series, OmnitureContextData::time,
        contextData({{OP::Title, series}, {OP::Program, showName}, {OP::ContentHub, series}}));
}

// A Mixpanel page view only; the Omniture state for a show is sent by `trackShowDetailLoad`. The
// section becomes part of the page name, while the page type is the same for each section. A
// season that is present goes out as a number, even when it is 0; an absent one goes out as the
// not-set text, so the property can hold either type.
void BrowseEvents::trackShowHomePage(const QString& showName, const QString& section,
                                     std::optional<int> season) {
    m_tracker.trackSplitViewAwarePageView(
        text(MixpanelValue::ShowDetailPage, section), {m_tracker.orientationAttributes()},
        {{key(MixpanelProperty::PageType), text(MixpanelValue::ShowDetail)},
         {key(MixpanelProperty::Show), showName},
         {key(MixpanelProperty::Season),
          season ? QVariant(*season) : QVariant(text(MixpanelValue::NotSet))}});
}

// Besides the state and the page view, a visit is counted twice: on the Mixpanel profile, and in
// the tracker's session tally.
void BrowseEvents::trackSchedule() {
    const QString page = text(OV::ScheduleTitleAndContentHub);
    m_tracker.trackOmnitureState(page, OmnitureContextData::time,
                                 contextData({{OP::Title, page}, {OP::ContentHub, page}}));
    m_tracker.trackSplitViewAwarePageView(text(MixpanelValue::Schedule), {m_tracker.orientationAttributes()},
                                          {{key(MixpanelProperty::PageType), text(MixpanelValue::Schedule)}});
    m_tracker.updatePeople([](MixpanelPeople& people) {
        AnalyticsTracker::incrementPeopleCounter(MixpanelProperty::TotalScheduleViews, people);
    });
    ++m_tracker.tally().scheduleViews;
}

void BrowseEvents::trackWatchlist() {
    const QString page = text(OV::Watchlist);
    m_tracker.trackOmnitureState(page, OmnitureContextData::time,
                                 contextData({{OP::Title, page}, {OP::ContentHub, page}}));
}

void BrowseEvents::trackHomepageItemClicked(const std::optional<AnalyticsVideo>& video,
                                            const std::optional<AnalyticsShow>& show,
                                            const std::optional<Properties>& properties) {
    trackTileClick(MixpanelValue::Homepage, video, show, properties);
}

void BrowseEvents::trackShowHomePageItemClicked(const std::optional<AnalyticsVideo>& video,
                                                const std::optional<AnalyticsShow>& show,
                                                const std::optional<Properties>& properties) {
    trackTileClick(MixpanelValue::ShowDetail, video, show, properties);
}

// Shared by both item-clicked methods, which differ only in the page they pass. That page's text
// is used as page name and page type alike.
void BrowseEvents::trackTileClick(MixpanelValue page, const std::optional<AnalyticsVideo>& video,
                                  const std::optional<AnalyticsShow>& show,
                                  const std::optional<Properties>& properties) {
    // The caller's properties are copied first and the fixed ones inserted over them, so on a
    // shared key the value set here wins.
    Properties sent = properties.value_or(Properties{});
    sent.insert(key(MixpanelProperty::PageName), text(page));
    sent.insert(key(MixpanelProperty::PageType), text(page));
    // A video takes precedence: when both are given, the show is ignored. With neither, the event
    // still goes out, carrying no item keys beyond those the caller supplied.
    if (video) {
        sent.insert(key(MixpanelProperty::Show), orNotSet(video->showShortTitle));
        sent.insert(key(MixpanelProperty::Season), orNotSet(video->seasonNumber));
        sent.insert(key(MixpanelProperty::ItemClickedName), orNotSet(video->title));
        sent.insert(key(MixpanelProperty::ItemClickedType), orNotSet(video->videoType));
    } else if (show) {
        // A show has no episode of its own to name, so its short title fills both the show and the
        // clicked item's name, and the season is reported as not set.
        sent.insert(key(MixpanelProperty::Show), orNotSet(show->shortTitle));
        sent.insert(key(MixpanelProperty::Season), text(MixpanelValue::NotSet));
        sent.insert(key(MixpanelProperty::ItemClickedName), orNotSet(show->shortTitle));
        sent.insert(key(MixpanelProperty::ItemClickedType), text(MixpanelValue::Show));
    }
    sent.insert(key(MixpanelProperty::ClickActionType), text(MixpanelValue::CustomShelf));
    m_tracker.trackMixpanelEvent(text(MixpanelValue::ClickAction), {m_tracker.orientationAttributes()}, sent);
}

// Records the provider as pending on the account, then reports the choice to Omniture and to
// Mixpanel.
void BrowseEvents::trackMVPDSelected(const std::optional<QString>& provider,
                                     const std::optional<QString>& show,
                                     const std::optional<QString>& season) {
    // Only an absent provider stops here. An empty string counts as present and would be recorded
    // and sent as it is.
    if (!provider)
        return;
    m_tracker.account().setPendingMVPD(provider);
    // The provider's name fills the placeholder in the action text: a provider called "Acme" gives
    // "Adobe Pass:Acme Selected".
    m_tracker.trackOmnitureAction(text(MVPDTrackingEvent::MVPDSelected, *provider),
                                  OmnitureContextData::time | OmnitureContextData::adobePass,
                                  contextData({{OP::Title, text(OV::OpenMVPDSelector)},
                                               {OP::PassSelected, text(OV::True)},
                                               {OP::PassMVPD, *provider}}));
    // The provider is sent under two keys, as the menu entry that was picked and as the MVPD. Show
    // and season only say where the picker was opened, so they may be absent and then read as not
    // set.
    m_tracker.trackMixpanelEvent(
        text(MixpanelValue::ClickAction), {},
        Properties{{key(MixpanelProperty::PageName), text(MixpanelValue::MVPDPicker)},
                   {key(MixpanelProperty::PageType), text(MixpanelValue::AuthFunnel)},
                   {key(MixpanelProperty::ClickActionType), text(MixpanelValue::Navigation)},
                   {key(MixpanelProperty::Show), orNotSet(show)},
                   {key(MixpanelProperty::Season), orNotSet(season)},
                   {key(MixpanelProperty::MenuSelection), *provider},
                   {key(MixpanelProperty::MVPD), *provider}});
}

void BrowseEvents::trackForceTouch() {
    m_tracker.trackSplitViewAwarePageView(
        text(MixpanelValue::ForceTouchVideoDetail), {m_tracker.orientationAttributes()},
        {{key(MixpanelProperty::PageType), text(MixpanelValue::VideoDetails)}});
}

// Session figures are keyed by show id, but the profile's list is keyed by short title. A show
// without a short title is therefore counted in the session and leaves the profile list alone.
void BrowseEvents::trackFavorite(const AnalyticsShow& show, bool unfavorited) {
    SessionTally& tally = m_tracker.tally();
    if (unfavorited) {
        tally.unfavoritedShows.insert(text(show.id));
        // The balance is signed and starts no check against earlier additions: removing a show
        // that was not added in this session moves it from 0 to -1.
        --tally.favoriteBalance;
        // The callback captures `show` by reference, so it has to run before this method returns.
        m_tracker.updatePeople([&](MixpanelPeople& people) {
            if (show.shortTitle)
                people.remove(key(MixpanelProperty::ShowsFavorited), text(*show.shortTitle));
        });
        // A removal ends here: it changes the tally and the profile but sends no Mixpanel event.
        return;
    }
    // Adding does not take the id out of `unfavoritedShows`, nor does removing take it out of
    // `favoritedShows`. A show added and then removed is in both, with the balance back where it
    // was.
    tally.favoritedShows.insert(text(show.id));
    ++tally.favoriteBalance;
    m_tracker.trackMixpanelEvent(
        wire(rawValue(UserInteractionEvent::ItemFavorited)), {mixpanelAttributes(show)},
        Properties{{key(MixpanelProperty::FavoriteType), text(MixpanelValue::Show)}});
    // `unionValues` adds a title only if the list lacks it, so favouriting the same show again
    // leaves one entry. The text must match the one passed to `remove` above, or a removal would
    // not find it.
    m_tracker.updatePeople([&](MixpanelPeople& people) {
        if (show.shortTitle)
            people.unionValues(
                {{key(MixpanelProperty::ShowsFavorited), QVariantList{text(*show.shortTitle)}}});
    });
}

} // namespace ostrel::analytics
