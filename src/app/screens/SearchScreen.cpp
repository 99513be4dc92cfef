/*
 * Turns a search request into the search page and its controller, together with the models behind
 * it and the calls it makes outwards. The models come from the store in the shared services and
 * are built from the app's configuration, while the analytics and navigation calls are put
 * together anew for each screen. What the controller receives holds references and pointers into
 * the services and the context, so both must outlive it.
 */
#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "config/AppConfiguration.h"
#include "config/MobileAppConfiguration.h"
#include "content/ContentRuntime.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/search/SearchController.h"
#include "screens/search/SearchModels.h"
#include "ui/navigation/GlobalNavigation.h"

namespace ostrel {

namespace {

SearchIndexSettings searchIndexSettings(AppConfiguration& config) {
    SearchIndexSettings settings;
    // With no address configured the field gets an empty QUrl, so a reader tells that case by
    // isEmpty().
    settings.serviceUrl = config.searchServiceURL().value_or(QUrl());
    settings.applicationId = config.algoliaAppID();
    settings.apiKey = config.algoliaApiKey();
    settings.indexName = config.algoliaSearchIndex();
    return settings;
}

SearchModels& searchModels(AppContext& context, ScreenServices& s) {
    // The credentials, API settings and index settings are read when this factory runs, so a later
    // change of configuration does not reach them. The image address and the default collection
    // are passed as functions and read at each call.
    return s.models.get<SearchModels>([&context] {
        AppConfiguration& config = context.configuration();
        return std::make_unique<SearchModels>(SearchModels::Inputs{
            contentApiCredentials(config, context.requestLimits()),
            VersionedContentApi::Settings{config.vornApiUrl().toString().toStdString(),
                                          static_cast<double>(config.cacheExpireTimeSeconds()),
                                          context.platform().folder().cache()},
            [&context](const AppError& error) { context.platform().errorReporter().report(error); },
            searchIndexSettings(config), [&config] { return config.imageBaseUrl(); },
            context.platform().clock(), context.content(),
            [&config]() -> std::optional<QString> {
                // The tweaks are reached through MobileAppConfiguration; with another kind of
                // configuration the cast gives null and the answer is nullopt.
                if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&config))
                    return mobile->tweaks().searchDefaultCollectionName();
                return std::nullopt;
            }});
    });
}

// The closures hold a reference to `events`, not a copy, so the tracker has to live as long as the
// controller that receives them.
SearchAnalytics searchAnalytics(analytics::SearchEvents& events) {
    SearchAnalytics a;
    a.pageView = [&events] { events.trackSearchPageView(); };
    a.search = [&events](const std::optional<QString>& term) { events.trackSearchWithTerm(term); };
    a.selectResult = [&events](const QString& term, int results, int page, const QString& title,
                               const QString& guid, int index) {
        events.trackSearchSelectResult(term, results, page, title, guid, index);
    };
    a.browse = [&events](const QString& term, int results, int page) {
        events.trackSearchBrowse(term, results, page);
    };
    return a;
}

} // namespace

std::optional<Screen> searchScreen(const SearchRequest&, ScreenServices& s) {
    AppContext& context = s.context;
    SearchModels& models = searchModels(context, s);
    SearchActions actions;
    actions.chrome = &s.chrome;
    // A pointer into the models: the controller borrows it and must not delete it.
    actions.appearance = &models.appearance();
    actions.analytics = searchAnalytics(s.tracker.search());
    actions.openShow = showOpener(s.navigation);
    actions.placeholderTweak = [&context]() -> std::optional<QString> {
        // Asks the context for its configuration at each call, so the placeholder follows the
        // tweak as it stands at that moment.
        if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
            return mobile->tweaks().searchFieldDefaultText();
        return std::nullopt;
    };
    return Screen{Destination::search, QUrl(QStringLiteral("qrc:/Ostrel/Search/SearchPage.qml")),
                  std::make_unique<SearchController>(models.model(), std::move(actions))};
}

} // namespace ostrel
