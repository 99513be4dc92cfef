/*
 * Moves failures between thrown exceptions and plain results. The throw helpers raise a
 * RaisedException; tryRun() hands a std::exception to a callback, while catchError() flattens it
 * into a PlatformError and a false return. Anything thrown that is not a std::exception passes
 * through both to the caller.
 */
#include "foundation/ExceptionBridge.h"

#include <typeinfo>

namespace ostrel {

RaisedException::RaisedException(std::string name, std::optional<std::string> reason,
                                 std::map<std::string, std::string> userInfo)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
    , m_userInfo(std::move(userInfo)) {}

const char* RaisedException::what() const noexcept {
    return m_reason ? m_reason->c_str() : m_name.c_str();
}

namespace {
struct Finally {
    const std::function<void()>& block;
    ~Finally() {
        if (block)
            block();
    }
};
} // namespace

void tryRun(const std::function<void()>& tryBlock,
            const std::function<void(const std::exception&)>& catchBlock,
            const std::function<void()>& finallyBlock) {
    // Declared before the try, so its destructor runs the block after the catch block, and also
    // while an exception leaves this function. The block must not throw: the destructor is
    // noexcept, so that would end the process.
    Finally finally{finallyBlock};
    try {
        if (tryBlock)
            tryBlock();
    } catch (const std::exception& e) {
        if (catchBlock)
            catchBlock(e);
    }
}

void throwString(const std::string& text) {
    throw RaisedException(text, text);
}

void throwException(const RaisedException& exception) {
    throw exception;
}

bool catchError(const std::function<void()>& block, PlatformError* error) {
    try {
        block();
        return true;
    } catch (const std::exception& e) {
        const auto* raised = dynamic_cast<const RaisedException*>(&e);
        PlatformError out;
        // Other exceptions carry no name, so the type name stands in; its spelling depends on the
        // compiler.
        out.domain = raised ? raised->name() : std::string(typeid(e).name());
        out.code = 0;
        if (raised)
            out.userInfo = raised->userInfo();
        const std::optional<std::string> reason =
            raised ? raised->reason() : std::optional<std::string>(e.what());
        if (reason) {
            out.userInfo["NSLocalizedDescription"] = *reason;
            out.localizedDescription = *reason;
        } else {
            // A description that came with the user info goes too, so the key is present only with
            // a reason.
            out.userInfo.erase("NSLocalizedDescription");
        }
        out.userInfo["NSUnderlyingError"] = out.domain;
        if (error)
            *error = std::move(out);
        return false;
    }
}

} // namespace ostrel
