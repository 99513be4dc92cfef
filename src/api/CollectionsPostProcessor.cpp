/*
 * Orders root collections by the number in their names, then swaps each root for the child
 * collection that holds its content. The two steps are separate: sorting reads names alone, while
 * combining follows the "collections" relationship into maps keyed by id. Combining keeps the
 * order of the roots it gets, so sorting has to come first. Both work on const input and return
 * copies.
 */
#include "api/CollectionsPostProcessor.h"

#include "api/WatchDTO.h"
#include "foundation/Log.h"

#include <QString>

#include <algorithm>

namespace ostrel::CollectionsPostProcessor {
namespace {

// Form C gives an accented letter one spelling, so a composed "é" matches an "e" followed by a
// combining accent.
QString canonical(const std::string& text) {
    return QString::fromStdString(text).normalized(QString::NormalizationForm_C);
}

} // namespace

std::vector<CollectionDTO> sortedByNumericSuffix(const std::vector<CollectionDTO>& roots,
                                                 const std::string& namePrefix) {
    // Pointers into `roots` keep the sort from moving whole records; they hold because `roots` is
    // not changed before the copies are made.
    std::vector<std::pair<std::int64_t, const CollectionDTO*>> elements;
    const QString prefix = canonical(namePrefix);
    for (const auto& collection : roots) {
        QString name = canonical(collection.name);
        std::optional<std::int64_t> ordinal;
        if (name.startsWith(prefix)) {
            // With an empty prefix the whole name is read as the number. Otherwise prefix "Row "
            // turns "Row 10" into "10", and prefix "1" turns "1213" into "23".
            if (!prefix.isEmpty())
                name.remove(prefix);
            ordinal = parseSignedDecimal(name.toStdString());
        }
        // Names without the prefix end up here too, since their ordinal was never set.
        if (!ordinal) {
            LOG_WARNING("Collection with name " + collection.name +
                        " had a suffix that could not be converted to an Int.");
            continue;
        }
        elements.emplace_back(*ordinal, &collection);
    }
    // Numbers are compared, not text, so 2 comes before 10; roots with equal numbers keep their
    // incoming order.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CollectionDTO> out;
    out.reserve(elements.size());
    for (const auto& [ordinal, collection] : elements)
        out.push_back(*collection);
    return out;
}

std::vector<CollectionDTO> combine(const std::vector<CollectionDTO>& roots,
                                   const std::map<std::string, CollectionDTO>& subCollections,
                                   const std::map<std::string, ImageDTO>& images) {
    std::vector<CollectionDTO> out;
    for (const auto& root : roots) {
        std::vector<const CollectionDTO*> imageCollections, showCollections, videoCollections;
        if (root.relationships) {
            if (auto it = root.relationships->find("collections"); it != root.relationships->end()) {
                for (const auto& datum : it->second.data) {
                    auto child = subCollections.find(datum.id);
                    // A related id with no record in the map is skipped without a warning of its
                    // own, and so does not count in the checks below.
                    if (child == subCollections.end())
                        continue;
                    const std::string& kind = child->second.elementType;
                    if (kind == "images")
                        imageCollections.push_back(&child->second);
                    else if (kind == "shows")
                        showCollections.push_back(&child->second);
                    else if (kind == "videos")
                        videoCollections.push_back(&child->second);
                }
            }
        }
        if (showCollections.size() > 1 || videoCollections.size() > 1)
            LOG_WARNING("Found more than one content collection in root collection: " + root.name +
                        ". Using first show collection.");
        if (showCollections.empty() && videoCollections.empty())
            LOG_WARNING("Found no show or video content collections in root collection: " + root.name +
                        ". Expecting one show or one video collection.");
        if (imageCollections.size() != 1)
            LOG_WARNING("Expecting exactly one image collection in root collection: " + root.name +
                        ". Found " + std::to_string(imageCollections.size()) + " instead.");
        // Shows win over videos even when the videos are related first; within a kind the first
        // related collection is taken.
        const CollectionDTO* content = !showCollections.empty()    ? showCollections.front()
                                       : !videoCollections.empty() ? videoCollections.front()
                                                                   : nullptr;
        if (!content)
            continue;
        // The copy keeps the child's own id, name and titles, so the root lives on only as
        // parentCollectionName.
        CollectionDTO combined = *content;
        combined.parentCollectionName = root.name;
        if (!imageCollections.empty()) {
            // Only the first image collection is consulted; if it leads to no known image, the
            // content is still returned, without a poster.
            if (const ImageDTO* image =
                    relatedRecord(imageCollections.front()->relationships, "images", images))
                combined.posterImageDTO = *image;
        }
        out.push_back(std::move(combined));
    }
    return out;
}

} // namespace ostrel::CollectionsPostProcessor
