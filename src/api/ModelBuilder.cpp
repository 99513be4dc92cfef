/*
 * Turns the resources of a parsed document, or the hits of a search answer, into plain show and
 * video values. Each resource is handed to a fromV4 or fromSearchHit function together with the
 * builder itself, which gives that code access to the included resources, the directives or the
 * image base. Lookups of included shows and seasons try the cache first, then the id index, and
 * only then build.
 */
#include "api/ModelBuilder.h"

#include "api/JsonRead.h"

namespace ostrel {

using namespace jsonread;

// The index holds pointers into m_doc.included, so that list must not grow or be replaced
// afterwards. The loop reads m_doc because doc has already been moved from. A resource without a
// readable id is not indexed.
ModelBuilder::ModelBuilder(JSONAPIDocument doc, std::vector<Directive> directives)
    : m_doc(std::move(doc))
    , m_directives(std::move(directives)) {
    // By id alone: the last of several resources with one id wins, whatever their types.
    for (const auto& resource : m_doc.included)
        if (auto id = json::string(resource, "id"))
            m_includesById[*id] = &resource;
}

const Json* ModelBuilder::included(const std::string& id) const {
    auto it = m_includesById.find(id);
    return it == m_includesById.end() ? nullptr : it->second;
}

std::pair<std::vector<ShowQo>, std::vector<AppError>> ModelBuilder::shows() {
    std::pair<std::vector<ShowQo>, std::vector<AppError>> out;
    for (const auto& resource : m_doc.resources) {
        auto show = ShowQo::fromV4(resource, *this);
        if (show)
            out.first.push_back(std::move(show).value());
        else
            out.second.push_back(show.error());
    }
    return out;
}

Result<ShowQo> ModelBuilder::show() {
    // Calling front() on an empty vector is undefined, hence the check; of several resources, the
    // first alone is built.
    if (m_doc.resources.empty())
        return parseError().makeError("Show JSON not found in document resources");
    return ShowQo::fromV4(m_doc.resources.front(), *this);
}

std::pair<std::vector<VideoQo>, std::vector<AppError>> ModelBuilder::videos() {
    std::pair<std::vector<VideoQo>, std::vector<AppError>> out;
    for (const auto& resource : m_doc.resources) {
        auto video = VideoQo::fromV4(resource, *this);
        if (video)
            out.first.push_back(std::move(video).value());
        else
            out.second.push_back(video.error());
    }
    return out;
}

Result<ShowQo> ModelBuilder::includedShow(const std::string& id) {
    if (auto it = m_includedShows.find(id); it != m_includedShows.end())
        return it->second;
    const Json* resource = included(id);
    if (!resource)
        return parseError().makeError("Show not found in includes", "Show id: " + id);
    auto show = ShowQo::fromV4(*resource, *this);
    // Only a success is cached, so asking again for an id that failed builds it again.
    if (show)
        m_includedShows.emplace(id, show.value());
    return show;
}

Result<SeasonQo> ModelBuilder::includedSeason(const std::string& id) {
    if (auto it = m_includedSeasons.find(id); it != m_includedSeasons.end())
        return it->second;
    const Json* resource = included(id);
    if (!resource)
        return parseError().makeError("Season not found in includes", "Season id: " + id);
    auto season = SeasonQo::fromV4(*resource, *this);
    if (season)
        m_includedSeasons.emplace(id, season.value());
    return season;
}

Result<std::map<std::string, SocialMediaQo>> ModelBuilder::socialMediaByName(const Json* entries) {
    std::map<std::string, SocialMediaQo> out;
    if (!entries)
        return out;
    for (const auto& entry : *entries) {
        // The required read throws on a missing, null or non-text name, and capture turns that
        // into a returned error. The url and handle are optional, so an entry without them is
        // still kept.
        auto name = capture<std::string>([&] { return text(entry, {"name"}); });
        if (!name)
            return name.error();
        out.insert_or_assign(name.value(), SocialMediaQo{name.value(), json::string(entry, "url"),
                                                         json::string(entry, "handle")});
    }
    return out;
}

bool ModelBuilder::has(Directive directive) const {
    return std::find(m_directives.begin(), m_directives.end(), directive) != m_directives.end();
}

AlgoliaModelBuilder::AlgoliaModelBuilder(AlgoliaDocument doc, QUrl baseImageURL)
    : m_doc(std::move(doc))
    , m_baseImageURL(std::move(baseImageURL)) {}

std::pair<std::vector<ShowQo>, std::vector<AppError>> AlgoliaModelBuilder::shows() const {
    std::pair<std::vector<ShowQo>, std::vector<AppError>> out;
    for (const auto& hit : m_doc.hits()) {
        auto show = ShowQo::fromSearchHit(hit, *this);
        if (show)
            out.first.push_back(std::move(show).value());
        else
            out.second.push_back(show.error());
    }
    return out;
}

std::optional<QUrl> AlgoliaModelBuilder::imageURL(const std::optional<std::string>& path) const {
    if (!path || path->empty())
        return std::nullopt;
    // StrictMode rejects a malformed path instead of trying to repair it. A relative path such as
    // "shows/a.jpg" is joined to the base, while an absolute URL replaces the base, so the scheme
    // has to be checked on the resolved result.
    const QUrl reference(QString::fromStdString(*path), QUrl::StrictMode);
    if (!reference.isValid())
        return std::nullopt;
    const QUrl resolved = m_baseImageURL.resolved(reference);
    // A picture is only ever fetched over http(s); a "file:" hit would open local files.
    if (resolved.scheme() != QLatin1String("http") && resolved.scheme() != QLatin1String("https"))
        return std::nullopt;
    return resolved;
}

} // namespace ostrel
