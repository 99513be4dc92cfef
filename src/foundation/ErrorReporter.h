#pragma once

#include <memory>

namespace ostrel {

class AppError;

/// Records a reported error with the crash reporter.
class ErrorReporterDelegate {
public:
    virtual ~ErrorReporterDelegate() = default;
    virtual void report(const AppError& error) = 0;
};

/// Where the app reports an error that no screen shows: the delegate records it, then it
/// is logged at error level with the position where it was made. Every call does both.
class ErrorReporter {
public:
    explicit ErrorReporter(std::shared_ptr<ErrorReporterDelegate> delegate);
    const std::shared_ptr<ErrorReporterDelegate>& delegate() const { return m_delegate; }
    void report(const AppError& error) const;

private:
    std::shared_ptr<ErrorReporterDelegate> m_delegate;
};

} // namespace ostrel
