/*
 * Passes an error to the delegate, when there is one, and then to the log; a null delegate leaves
 * the log.
 */
#include "foundation/ErrorReporter.h"

#include "foundation/AppError.h"
#include "foundation/Log.h"

namespace ostrel {

ErrorReporter::ErrorReporter(std::shared_ptr<ErrorReporterDelegate> delegate)
    : m_delegate(std::move(delegate)) {}

void ErrorReporter::report(const AppError& error) const {
    if (m_delegate)
        m_delegate->report(error);
    Log::error(error);
}

} // namespace ostrel
