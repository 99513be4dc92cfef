#pragma once

#include "foundation/ErrorCode.h"

#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace ostrel {

class AppError;

/// A platform-style error: domain, integer code and user info. Used both for
/// causes that are not ours (network, file system) and as the exported form of an AppError.
struct PlatformError {
    std::string domain;
    long long code = 0;
    std::map<std::string, std::string> userInfo;
    std::string localizedDescription;
};

/// The user-info keys an error writes itself (and "Error Code", which only callers set).
enum class UserInfoKey {
    InstanceID,
    ErrorName,
    ErrorCode,
    File,
    Function,
    Line,
    CreatedOnTimestamp,
    RootCauseErrorDomain,
    RootCauseErrorCode,
    RootCauseErrorDescription,
    RootCauseErrorLineNumber,
    RootCauseErrorFilename,
};
/// "Instance ID", "Root Cause File name", ...
const char* userInfoKeyText(UserInfoKey key);
/// The key whose text is exactly `text` (case included).
std::optional<UserInfoKey> userInfoKeyFromText(std::string_view text);

/// One kind of failure: a code, a fixed summary and whether a retry may help.
struct ErrorDefinition {
    ErrorCode code;
    std::string summary;
    bool retryIsPossible = false;

    /// "ErrorDefinition{errorCode=500,errorName=dataModelError,summary=...,retryIsPossible=false}"
    std::string description() const;

    AppError makeError(std::optional<std::string> summary = std::nullopt, std::string details = {},
                       std::source_location where = std::source_location::current()) const;
    AppError makeError(std::optional<std::string> summary, std::string details, const AppError& rootCause,
                       std::source_location where = std::source_location::current()) const;
    AppError makeError(std::optional<std::string> summary, std::string details,
                       const PlatformError& rootCause,
                       std::source_location where = std::source_location::current()) const;
};

/// The one error type of the app. A value: copies share the root-cause chain,
/// which is immutable once the error has been handed on.
class AppError {
public:
    AppError(ErrorDefinition definition, std::optional<std::string> summary = std::nullopt,
             std::string details = {}, std::source_location where = std::source_location::current());

    const ErrorDefinition& definition() const { return m_definition; }
    ErrorCode code() const { return m_definition.code; }
    const std::string& instanceId() const { return m_instanceId; }
    const std::string& summary() const { return m_summary; }
    void setSummary(std::string s) { m_summary = std::move(s); }
    const std::string& details() const { return m_details; }
    void setDetails(std::string d) { m_details = std::move(d); }
    const std::map<std::string, std::string>& userInfo() const { return m_userInfo; }
    void setUserInfo(const std::string& key, std::string value) { m_userInfo[key] = std::move(value); }
    void setUserInfo(UserInfoKey key, std::string value) {
        m_userInfo[userInfoKeyText(key)] = std::move(value);
    }
    const AppError* rootCauseError() const { return m_rootCause.get(); }
    const std::optional<PlatformError>& rootCausePlatformError() const { return m_rootCausePlatform; }

    const std::string& file() const { return m_file; }
    const std::string& function() const { return m_function; }
    unsigned line() const { return m_line; }

    void recordRootCause(const AppError& cause);
    void recordRootCause(const PlatformError& cause);

    /// Walks the chain of causes (not this error) for an error of `other`'s code.
    bool hasRootCause(const AppError& other) const;
    bool hasRootCause(ErrorCode code) const;

    /// "Error=serviceNoData,code=202,instanceId=...,summary=...,details=..."
    std::string description() const;
    PlatformError platformError() const;

    // User-info keys written by the error itself.
    static constexpr const char* kInstanceID = "Instance ID";
    static constexpr const char* kErrorName = "Error Name";
    static constexpr const char* kErrorCode = "Error Code";
    static constexpr const char* kFile = "File";
    static constexpr const char* kFunction = "Function";
    static constexpr const char* kLine = "Line";
    static constexpr const char* kCreatedOn = "Created On";
    static constexpr const char* kRootCauseDomain = "Root Cause Domain";
    static constexpr const char* kRootCauseCode = "Root Cause Code";
    static constexpr const char* kRootCauseDescription = "Root Cause Description";
    static constexpr const char* kRootCauseLineNumber = "Root Cause Line Number";
    static constexpr const char* kRootCauseFilename = "Root Cause File name";

private:
    ErrorDefinition m_definition;
    std::string m_instanceId;
    std::string m_summary;
    std::string m_details;
    std::map<std::string, std::string> m_userInfo;
    std::shared_ptr<const AppError> m_rootCause;
    std::optional<PlatformError> m_rootCausePlatform;
    std::string m_file;
    std::string m_function;
    unsigned m_line = 0;
};

} // namespace ostrel
