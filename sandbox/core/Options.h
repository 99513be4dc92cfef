#pragma once

#include "core/Server.h"

#include <optional>
#include <string>
#include <vector>

namespace sandbox {

inline constexpr const char* kUsage =
    "usage: ostrel-sandbox [--port N] [--shows N] [--journal FILE] [--data-dir DIR] [--receivers N]";

/// The command line read: options to run with, the help to print, or why it is refused.
struct ParsedOptions {
    std::optional<Options> options;
    bool help = false;
    std::string error;
};

/// Reads the arguments after the program name. Numbers are whole and in range (a port
/// from 0 to 65535, at least one show); anything else is refused with one line saying why.
ParsedOptions parseOptions(const std::vector<std::string>& arguments);

} // namespace sandbox
