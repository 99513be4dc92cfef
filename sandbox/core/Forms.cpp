/*
 * Splits a form body at each "&" and each pair at its first "=", so a value may itself contain
 * "=".
 */
#include "core/Forms.h"

#include <httplib.h>

#include <algorithm>

namespace sandbox {

std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start <= body.size()) {
        // After the last pair end is the body's size, so start passes it and the loop stops.
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos)
            out[httplib::detail::decode_url(pair.substr(0, eq), true)] =
                httplib::detail::decode_url(pair.substr(eq + 1), true);
        start = end + 1;
    }
    return out;
}

} // namespace sandbox
