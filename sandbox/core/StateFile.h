#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace sandbox {

/// Reads a service's state kept in the data folder: the document, or null when the file is
/// missing or unreadable (the service then starts afresh).
nlohmann::json readStateFile(const std::string& file);

/// Replaces the state file through a temporary file and a rename, so a crash never leaves half a
/// document behind. Says on standard error when it cannot.
void writeStateFile(const std::string& file, const nlohmann::json& state);

} // namespace sandbox
