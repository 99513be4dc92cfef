/*
 * Builds the app's errors and turns them into text or a platform-style error. makeError combines a
 * definition with the caller's source location, and its overloads with a cause then call
 * recordRootCause. Several facts are kept twice, as members and as strings in m_userInfo;
 * description() takes its root-cause part from that map, and platformError() exports the whole of
 * it.
 */
#include "foundation/AppError.h"

#include "foundation/Log.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

namespace ostrel {
namespace {

// Splits at forward slashes alone: "src/foundation/AppError.cpp" gives "AppError.cpp", and a path
// without a slash comes back whole.
std::string lastPathComponent(std::string_view path) {
    auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string newInstanceId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// The C locale keeps the text the same whatever the user's language, and the time is taken in UTC
// because the +0000 is fixed text.
std::string createdOnNow() {
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
        .toStdString();
}

} // namespace

namespace {
// Both lookups scan this table, so a new key needs a row here; without one its text is empty, and
// setUserInfo would store the value under an empty key.
constexpr std::pair<UserInfoKey, const char*> kUserInfoKeys[] = {
    {UserInfoKey::InstanceID, AppError::kInstanceID},
    {UserInfoKey::ErrorName, AppError::kErrorName},
    {UserInfoKey::ErrorCode, AppError::kErrorCode},
    {UserInfoKey::File, AppError::kFile},
    {UserInfoKey::Function, AppError::kFunction},
    {UserInfoKey::Line, AppError::kLine},
    {UserInfoKey::CreatedOnTimestamp, AppError::kCreatedOn},
    {UserInfoKey::RootCauseErrorDomain, AppError::kRootCauseDomain},
    {UserInfoKey::RootCauseErrorCode, AppError::kRootCauseCode},
    {UserInfoKey::RootCauseErrorDescription, AppError::kRootCauseDescription},
    {UserInfoKey::RootCauseErrorLineNumber, AppError::kRootCauseLineNumber},
    {UserInfoKey::RootCauseErrorFilename, AppError::kRootCauseFilename},
};
} // namespace

const char* userInfoKeyText(UserInfoKey key) {
    for (const auto& [k, text] : kUserInfoKeys) {
        if (k == key)
            return text;
    }
    return "";
}

std::optional<UserInfoKey> userInfoKeyFromText(std::string_view text) {
    for (const auto& [k, t] : kUserInfoKeys) {
        if (text == t)
            return k;
    }
    return std::nullopt;
}

std::string ErrorDefinition::description() const {
    return "ErrorDefinition{errorCode=" + std::to_string(rawValue(code)) +
           ",errorName=" + std::string(errorCodeName(code)) + ",summary=" + summary +
           ",retryIsPossible=" + (retryIsPossible ? "true" : "false") + "}";
}

AppError ErrorDefinition::makeError(std::optional<std::string> s, std::string details,
                                    std::source_location where) const {
    // The location is passed on explicitly, since the default argument would name this line
    // instead of the caller's.
    return AppError(*this, std::move(s), std::move(details), where);
}

AppError ErrorDefinition::makeError(std::optional<std::string> s, std::string details,
                                    const AppError& rootCause, std::source_location where) const {
    AppError error(*this, std::move(s), std::move(details), where);
    error.recordRootCause(rootCause);
    return error;
}

AppError ErrorDefinition::makeError(std::optional<std::string> s, std::string details,
                                    const PlatformError& rootCause, std::source_location where) const {
    AppError error(*this, std::move(s), std::move(details), where);
    error.recordRootCause(rootCause);
    return error;
}

// The summary falls back on m_definition, not on the parameter, which has been moved from by then;
// this relies on m_definition being declared first in the class. Only a missing summary falls
// back: an empty string is kept.
AppError::AppError(ErrorDefinition definition, std::optional<std::string> summary, std::string details,
                   std::source_location where)
    : m_definition(std::move(definition))
    , m_instanceId(newInstanceId())
    , m_summary(summary ? std::move(*summary) : m_definition.summary)
    , m_details(std::move(details))
    , m_file(where.file_name())
    , m_function(Log::functionName(where.function_name()))
    , m_line(where.line()) {
    m_userInfo[kInstanceID] = m_instanceId;
    m_userInfo[kErrorName] = std::string(errorCodeName(m_definition.code));
    m_userInfo[kFile] = lastPathComponent(m_file);
    m_userInfo[kFunction] = m_function;
    m_userInfo[kLine] = std::to_string(m_line);
    m_userInfo[kCreatedOn] = createdOnNow();
    // Without a cause, description() therefore still shows rootCauseError=nil and
    // rootCauseDescription=nil, while the domain, line number and file name have no entry and are
    // left out.
    m_userInfo[kRootCauseCode] = "nil";
    m_userInfo[kRootCauseDescription] = "nil";
}

void AppError::recordRootCause(const AppError& cause) {
    // A copy, so later changes to the cause do not reach this error. It shares the cause's own
    // m_rootCause, which is how the chain grows.
    m_rootCause = std::make_shared<const AppError>(cause);
    m_userInfo[kRootCauseDomain] = std::string(errorCodeName(cause.code()));
    m_userInfo[kRootCauseCode] = std::to_string(rawValue(cause.code()));
    // Includes the cause's own root-cause part, so descriptions nest along the chain.
    m_userInfo[kRootCauseDescription] = cause.description();
    m_userInfo[kRootCauseLineNumber] = std::to_string(cause.line());
    m_userInfo[kRootCauseFilename] = lastPathComponent(cause.file());
}

// A platform error carries no source position, so no line number or file name is written. It is no
// link in the chain that hasRootCause walks.
void AppError::recordRootCause(const PlatformError& cause) {
    m_rootCausePlatform = cause;
    m_userInfo[kRootCauseDomain] = cause.domain;
    m_userInfo[kRootCauseCode] = std::to_string(cause.code);
    m_userInfo[kRootCauseDescription] = cause.localizedDescription;
}

bool AppError::hasRootCause(ErrorCode code) const {
    // Raw pointers are enough here, as each link keeps the next one alive.
    for (const AppError* link = m_rootCause.get(); link; link = link->m_rootCause.get()) {
        if (link->code() == code)
            return true;
    }
    return false;
}

// Compares codes alone: two errors of one kind match whatever their instance ids or details.
bool AppError::hasRootCause(const AppError& other) const {
    return hasRootCause(other.code());
}

std::string AppError::description() const {
    std::string text = "Error=" + std::string(errorCodeName(code())) +
                       ",code=" + std::to_string(rawValue(code())) + ",instanceId=" + m_instanceId +
                       ",summary=" + m_summary;
    if (!m_details.empty())
        text += ",details=" + m_details;
    static constexpr std::pair<const char*, const char*> kRootCauseParts[] = {
        {kRootCauseDomain, ",rootCauseDomain="},           {kRootCauseCode, ",rootCauseError="},
        {kRootCauseDescription, ",rootCauseDescription="}, {kRootCauseLineNumber, ",rootCauseLineNumber="},
        {kRootCauseFilename, ",rootCauseFilename="},
    };
    // The table sets the order of the parts; the map would give them sorted by key.
    for (const auto& [key, label] : kRootCauseParts) {
        if (auto it = m_userInfo.find(key); it != m_userInfo.end())
            text += label + it->second;
    }
    return text;
}

PlatformError AppError::platformError() const {
    PlatformError e{std::string(errorCodeName(code())), rawValue(code()), m_userInfo,
                    m_summary + " " + m_details};
    // Added to the exported copy only, so this error's own m_userInfo stays as it was.
    e.userInfo["NSLocalizedDescription"] = e.localizedDescription;
    return e;
}

} // namespace ostrel
