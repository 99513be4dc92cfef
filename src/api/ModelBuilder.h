#pragma once

#include "api/ContentValues.h"
#include "api/PlainDocuments.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ostrel {

/// Builds the plain values of one versioned document. Included resources are indexed by id
/// alone, whatever their type; each included show and season is built once and then reused.
/// List builds never fail as a whole: each resource that cannot be built gives one error
/// beside the values. One document, one thread.
class ModelBuilder {
public:
    enum class Directive { buildShowWithSeasons };

    explicit ModelBuilder(JSONAPIDocument doc, std::vector<Directive> directives = {});

    std::pair<std::vector<ShowQo>, std::vector<AppError>> shows();
    Result<ShowQo> show();
    std::pair<std::vector<VideoQo>, std::vector<AppError>> videos();
    Result<ShowQo> includedShow(const std::string& id);
    Result<SeasonQo> includedSeason(const std::string& id);
    /// By name; a later entry replaces an earlier one; the first that fails fails them all.
    Result<std::map<std::string, SocialMediaQo>> socialMediaByName(const Json* entries);
    bool has(Directive directive) const;
    const Json* included(const std::string& id) const;

private:
    JSONAPIDocument m_doc;
    std::vector<Directive> m_directives;
    std::map<std::string, const Json*> m_includesById;
    std::map<std::string, ShowQo> m_includedShows;
    std::map<std::string, SeasonQo> m_includedSeasons;
};

/// Builds show values from the hits of one search answer.
class AlgoliaModelBuilder {
public:
    AlgoliaModelBuilder(AlgoliaDocument doc, QUrl baseImageURL);
    std::pair<std::vector<ShowQo>, std::vector<AppError>> shows() const;
    /// The hit's image path resolved against the base; none for an unusable path.
    std::optional<QUrl> imageURL(const std::optional<std::string>& path) const;

private:
    AlgoliaDocument m_doc;
    QUrl m_baseImageURL;
};

} // namespace ostrel
