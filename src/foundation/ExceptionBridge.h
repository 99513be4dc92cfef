#pragma once

#include "foundation/AppError.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ostrel {

/// An exception raised by code that reports failures by throwing (a vendor library, a
/// parser), with a name, an optional reason and user info.
class RaisedException : public std::exception {
public:
    RaisedException(std::string name, std::optional<std::string> reason = std::nullopt,
                    std::map<std::string, std::string> userInfo = {});
    const char* what() const noexcept override;
    const std::string& name() const { return m_name; }
    const std::optional<std::string>& reason() const { return m_reason; }
    const std::map<std::string, std::string>& userInfo() const { return m_userInfo; }

private:
    std::string m_name;
    std::optional<std::string> m_reason;
    std::map<std::string, std::string> m_userInfo;
};

/// Runs code that may throw. Any std::exception from `tryBlock` goes to `catchBlock` (or is
/// dropped without one); `finallyBlock` runs in every case, also before anything else that
/// was thrown (or that the catch block throws) goes on to the caller. Each block may be empty.
void tryRun(const std::function<void()>& tryBlock,
            const std::function<void(const std::exception&)>& catchBlock,
            const std::function<void()>& finallyBlock);
[[noreturn]] void throwString(const std::string& text); // name and reason both `text`
[[noreturn]] void throwException(const RaisedException& exception);

/// Runs `block`; true when it returned. When it threw a std::exception, false, and `error`
/// (when given) receives domain = the exception's name, code 0, and its user info with
/// "NSLocalizedDescription" = the reason and "NSUnderlyingError" = the name.
bool catchError(const std::function<void()>& block, PlatformError* error);

} // namespace ostrel
