#pragma once

#include "foundation/AppError.h"

#include <functional>
#include <utility>
#include <variant>

namespace ostrel {

/// A value or the AppError that prevented it. The one result type of the app.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_v(std::in_place_index<0>, std::move(value)) {}
    Result(AppError error)
        : m_v(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_v); }
    const T& value() const& { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const AppError& error() const { return std::get<1>(m_v); }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, AppError> m_v;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(AppError error)
        : m_error(std::move(error)) {}
    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const AppError& error() const { return *m_error; }

private:
    std::optional<AppError> m_error;
};

/// A callback that receives the outcome of an asynchronous operation exactly once.
template <typename T> using Completion = std::function<void(Result<T>)>;

} // namespace ostrel
