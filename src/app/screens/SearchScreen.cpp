#include "app/ScreenServices.h"
#include "app/ServiceWiring.h"
#include "app/screens/Screens.h"

#include "analytics/AnalyticsTracker.h"
#include "api/ServiceManagers.h"
#include "config/AppConfiguration.h"
#include "config/MobileAppConfiguration.h"
#include "content/ContentRuntime.h"
#include "content/load/ShowCollections.h"
#include "context/AppContext.h"
#include "platform/Platform.h"
#include "screens/search/SearchController.h"
#include "screens/search/SearchViewModel.h"
#include "ui/navigation/GlobalNavigation.h"
#include "ui/navigation/ViewAnimator.h"
#include "ui/tiles/StoredItems.h"

namespace ostrel {

namespace {

SearchIndexSettings searchIndexSettings(AppConfiguration& config) {
    SearchIndexSettings settings;
    settings.serviceUrl = config.searchServiceURL().value_or(QUrl());
    settings.applicationId = config.algoliaAppID();
    settings.apiKey = config.algoliaApiKey();
    settings.indexName = config.algoliaSearchIndex();
    return settings;
}

/// The stored show as a search tile's show: its address name, titles, description and picture.
ShowQo searchShow(Context& c, const Show& show) {
    ShowQo value;
    value.id = show.id;
    value.seriesName = show.name.value_or("");
    value.sortTitle = show.sortTitle.value_or("");
    value.shortTitle = show.shortTitle ? show.shortTitle : show.name;
    value.longDescription = show.longShowDescription;
    value.shortDescription = show.shortShowDescription;
    value.appTuneIn = show.appTuneIn;
    if (auto picture = showFields(c, show).wideImageText)
        value.wideScreenImageURL = QUrl(QString::fromStdString(*picture));
    return value;
}

/// What the search screens of one app share for the run: the services manager pair and the view model.
class SearchModels {
public:
    explicit SearchModels(AppContext& context)
        : m_remote(
              contentApiCredentials(context.configuration(), context.requestLimits()),
              VersionedContentApi::Settings{
                  context.configuration().vornApiUrl().toString().toStdString(),
                  static_cast<double>(context.configuration().cacheExpireTimeSeconds()),
                  context.platform().folder().cache()},
              [&context](const AppError& error) { context.platform().errorReporter().report(error); },
              searchIndexSettings(context.configuration()))
        , m_local(m_remote, [&context] { return context.configuration().imageBaseUrl(); })
        , m_appearance(context.platform().clock()) {
        SearchSources sources;
        const SearchService* service = &m_local.searchService();
        sources.search = [service](const PageServiceRequest& request, const std::string& text,
                                   Completion<ShowSearchPage> done) {
            service->search(request, text, std::move(done));
        };
        ContentEnvironment* env = &context.content().environment();
        sources.loadCollection = [env](const std::string& name, Completion<std::vector<ShowQo>> done) {
            ShowCollections::loadCollection(
                *env, name,
                [env, done](const ShowCollection&, std::vector<Show> shows) {
                    auto values = env->records().store().read<std::vector<ShowQo>>([&](Context& c) {
                        std::vector<ShowQo> out;
                        out.reserve(shows.size());
                        for (const auto& show : shows)
                            out.push_back(searchShow(c, show));
                        return out;
                    });
                    if (values.ok())
                        done(std::move(values).value());
                    else
                        done(values.error());
                },
                [done](const AppError& error) { done(error); });
        };
        sources.featuredCollectionName = [&context]() -> std::optional<QString> {
            if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
                return mobile->tweaks().searchDefaultCollectionName();
            return std::nullopt;
        };
        m_model = std::make_unique<SearchViewModel>(std::move(sources));
        // A new viewer may have other featured shows.
        context.content().userIds().registerChangeHandler(
            m_model.get(), [model = m_model.get()](const auto&) { model->loadFeatured(); });
    }

    RemoteServicesManager m_remote;
    LocalServicesManager m_local;
    ViewAnimator m_appearance;
    std::unique_ptr<SearchViewModel> m_model;
};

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
    SearchModels& models =
        s.models.get<SearchModels>([&context] { return std::make_unique<SearchModels>(context); });
    SearchActions actions;
    actions.chrome = &s.chrome;
    actions.appearance = &models.m_appearance;
    actions.analytics = searchAnalytics(s.tracker.search());
    actions.openShow = showOpener(s.navigation);
    actions.placeholderTweak = [&context]() -> std::optional<QString> {
        if (auto* mobile = dynamic_cast<MobileAppConfiguration*>(&context.configuration()))
            return mobile->tweaks().searchFieldDefaultText();
        return std::nullopt;
    };
    return Screen{Destination::search, QUrl(QStringLiteral("qrc:/Ostrel/Search/SearchPage.qml")),
                  std::make_unique<SearchController>(*models.m_model, std::move(actions))};
}

} // namespace ostrel
