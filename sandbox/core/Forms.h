#pragma once

#include <map>
#include <string>

namespace sandbox {

/// The fields of a posted form (application/x-www-form-urlencoded), each name and value decoded; a
/// pair without "=" is passed over, and of a name given twice the last value stands.
std::map<std::string, std::string> formFields(const std::string& body);

} // namespace sandbox
