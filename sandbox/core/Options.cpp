#include "core/Options.h"

#include <charconv>
#include <limits>

namespace sandbox {
namespace {

std::optional<int> wholeNumber(const std::string& text, int lowest, int highest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        const std::string* value = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
        auto refuse = [&](const std::string& why) {
            parsed.error = why;
            return parsed;
        };
        if (arg == "--help") {
            parsed.help = true;
            return parsed;
        }
        if (arg != "--port" && arg != "--shows" && arg != "--journal" && arg != "--data-dir" &&
            arg != "--receivers")
            return refuse("unknown option " + arg);
        if (!value || value->empty())
            return refuse(arg + " needs a value");
        ++i;
        if (arg == "--port") {
            auto port = wholeNumber(*value, 0, 65535);
            if (!port)
                return refuse("--port needs a number from 0 to 65535, not \"" + *value + "\"");
            options.port = *port;
        } else if (arg == "--shows") {
            auto shows = wholeNumber(*value, 1, std::numeric_limits<int>::max());
            if (!shows)
                return refuse("--shows needs a positive number, not \"" + *value + "\"");
            options.shows = *shows;
        } else if (arg == "--receivers") {
            auto receivers = wholeNumber(*value, 0, 16);
            if (!receivers)
                return refuse("--receivers needs a number from 0 to 16, not \"" + *value + "\"");
            options.receivers = *receivers;
        } else if (arg == "--journal") {
            options.journal = *value;
        } else {
            options.dataDir = *value;
        }
    }
    parsed.options = options;
    return parsed;
}

} // namespace sandbox
