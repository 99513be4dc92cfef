#pragma once

#include "screens/home/HomePage.h"

#include <QObject>

namespace ostrel {

class ContentEnvironment;
struct UserIdState;

/// The home page from the store's collection-of-collections loader: the stored copy answers at
/// once (also with the content API down), and one at its refresh age is renewed behind it.
class StoredHomePages : public QObject, public HomePageSource {
public:
    StoredHomePages(ContentEnvironment& env, QObject* parent = nullptr);

    void loadPage(const std::string& name, Completion<HomePage> done) override;
    void loadViewerShelves(const std::optional<std::string>& userId,
                           std::function<void(std::vector<HomeShelf>)> done) override;

private:
    std::optional<std::string> currentUserId() const;
    void loadFavorites(const UserIdState& state, std::shared_ptr<std::vector<HomeShelf>> shelves,
                       std::function<void(std::vector<HomeShelf>)> done);

    ContentEnvironment& m_env;
};

} // namespace ostrel
