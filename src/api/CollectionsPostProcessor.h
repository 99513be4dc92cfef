#pragma once

#include "api/CollectionDTO.h"
#include "api/ImageDTO.h"

#include <map>
#include <string>
#include <vector>

namespace ostrel {

/// Turns the collections of a collection-of-collections answer into its ordered members.
/// Never fails: every faulty collection is logged as a warning and left out.
namespace CollectionsPostProcessor {

/// The roots named prefix + a decimal number, in ascending order of that number. Every
/// occurrence of the prefix is removed before reading the number; names compare in
/// canonical Unicode form.
std::vector<CollectionDTO> sortedByNumericSuffix(const std::vector<CollectionDTO>& roots,
                                                 const std::string& namePrefix);

/// Each root replaced by its content collection (shows first, else videos), marked with the
/// root's name and given the image its image collection points at.
std::vector<CollectionDTO> combine(const std::vector<CollectionDTO>& roots,
                                   const std::map<std::string, CollectionDTO>& subCollections,
                                   const std::map<std::string, ImageDTO>& images);

} // namespace CollectionsPostProcessor
} // namespace ostrel
