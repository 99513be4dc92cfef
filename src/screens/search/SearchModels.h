#pragma once

#include "api/ServiceManagers.h"
#include "screens/search/SearchViewModel.h"
#include "ui/navigation/ViewAnimator.h"

#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

class Clock;
class ContentRuntime;

/// What the search screens of one run share: the search index's clients, the one view model
/// and the animator of the screens' appearance. A new viewer may have other featured shows, so
/// a change of user loads them again.
class SearchModels {
public:
    struct Inputs {
        ContentApiCredentials credentials;
        VersionedContentApi::Settings api;
        VersionedContentApi::ReportError report;
        SearchIndexSettings index;
        /// Resolves the hits' pictures ("image_base_url").
        std::function<QUrl()> imageBaseUrl;
        Clock& clock;
        ContentRuntime& content;
        /// The remote tweak that names the featured collection; none for the default.
        std::function<std::optional<QString>()> featuredCollectionName;
    };
    explicit SearchModels(Inputs in);

    SearchViewModel& model() { return *m_model; }
    ViewAnimator& appearance() { return m_appearance; }

private:
    RemoteServicesManager m_remote;
    LocalServicesManager m_local;
    ViewAnimator m_appearance;
    std::unique_ptr<SearchViewModel> m_model;
};

} // namespace ostrel
