#pragma once

#include "content/ContentEnvironment.h"

namespace ostrel {

/// How a member of a collection of collections becomes stored content.
enum class CollectionLoadDisposition {
    unloadable,
    loadAsLatestFullEpisodesFromShowCollection,
    loadAsLatestClipsFromShowCollection,
    loadAsShowCollection,
    loadAsAutoDetectionRequiredVideoCollection,
    loadAsSlides,
};
CollectionLoadDisposition dispositionOf(const CollectionDTO& dto);
std::string_view caseName(CollectionLoadDisposition disposition);

/// A collection of collections as stored: the members of one load of a root collection, in
/// their order, with the load's time.
class CollectionsSnapshot {
public:
    explicit CollectionsSnapshot(std::vector<Collection> collections);
    const std::vector<Collection>& collections() const { return m_collections; }
    double timestampSnapshotFromFirstCollection() const { return m_timestamp; }
    /// The members with anything to show, in order; the others are logged and left out.
    std::vector<Collection> nonEmptyCollections(Context& c) const;
    bool isNewer(const CollectionsSnapshot* other) const {
        return !other || other->m_timestamp < m_timestamp;
    }
    std::string description() const {
        return "CollectionOfCollections.count: " + std::to_string(m_collections.size());
    }

private:
    std::vector<Collection> m_collections;
    double m_timestamp = 0;
};

using CollectionsPointer = std::shared_ptr<const CollectionsSnapshot>;

namespace CollectionsOfCollections {

/// Loads a root collection from the content API, runs the latest-videos loads its members
/// need, and stores one member record per loadable member in one write.
void loadCollections(ContentEnvironment& env, const std::string& name,
                     std::function<void(CollectionsPointer)> onSuccess,
                     std::function<void(const AppError&)> onFailure);
/// The newest stored snapshot of that name, members in position order.
std::optional<CollectionsSnapshot> cached(ContentEnvironment& env, const std::string& name);
/// What pages call: the stored snapshot when there is one, refreshed when it reaches the refresh age.
void queueCollectionsLoad(ContentEnvironment& env, const std::string& name,
                          std::function<void(CollectionsPointer)> onSuccess,
                          std::function<void(const AppError&)> onFailure);

} // namespace CollectionsOfCollections
} // namespace ostrel
