#pragma once

#include "foundation/LifetimeGuard.h"
#include "screens/home/HomePage.h"

#include <QObject>

namespace ostrel {

class ContentEnvironment;
struct UserIdState;

/// The home page from the store's collection-of-collections loader: the stored copy answers at
/// once (also with the content API down), and one at its refresh age is renewed behind it.
class StoredHomePages : public QObject, public HomePageSource {
public:
    /// `carouselName` is the configured name of the home carousel's slide collection.
    StoredHomePages(ContentEnvironment& env, std::function<QString()> carouselName = {},
                    QObject* parent = nullptr);

    void loadPage(const std::string& name, Completion<HomePage> done) override;
    void loadViewerShelves(const std::optional<std::string>& userId,
                           std::function<void(std::vector<HomeShelf>)> done) override;

    /// The home carousel's first ten slides, in carousel order, for screens that feature a slide
    /// without the home page: the stored copy at once, refreshed once it reaches the refresh age.
    void fetchHomepageSlides(std::function<void(std::vector<HomeSlide>)> onSuccess,
                             std::function<void(const AppError&)> onFailure);

private:
    std::optional<std::string> currentUserId() const;
    void loadFavorites(const UserIdState& state, std::shared_ptr<std::vector<HomeShelf>> shelves,
                       std::function<void(std::vector<HomeShelf>)> done);

    ContentEnvironment& m_env;
    std::function<QString()> m_carouselName;
    LifetimeGuard m_lifetime;
};

} // namespace ostrel
