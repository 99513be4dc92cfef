#pragma once

#include <QString>

#include <string>
#include <vector>

namespace ostrel::testing {

class Journey;

/// The guids of the free full episodes of the show the store holds, in air order.
std::vector<QString> freeEpisodes(Journey& journey, const std::string& showAlias);

} // namespace ostrel::testing
