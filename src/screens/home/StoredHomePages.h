#pragma once

#include "screens/home/HomePage.h"

#include <QObject>

namespace ostrel {

class ContentEnvironment;

/// The home page from the store's collection-of-collections loader: the stored copy answers at
/// once (also with the content API down), and one at its refresh age is renewed behind it.
class StoredHomePages : public QObject, public HomePageSource {
public:
    StoredHomePages(ContentEnvironment& env, std::function<std::optional<std::string>()> currentUserId,
                    QObject* parent = nullptr);

    void loadPage(const std::string& name, Completion<HomePage> done) override;

private:
    ContentEnvironment& m_env;
    std::function<std::optional<std::string>()> m_currentUserId;
};

} // namespace ostrel
