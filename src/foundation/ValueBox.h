#pragma once

#include <memory>
#include <utility>

namespace ostrel {

/// A plain value carried where only shared objects travel (a notification's payload, a
/// QVariant). Holds its own copy, never changes, and compares by identity.
template <typename T> class ValueBox {
public:
    explicit ValueBox(T value)
        : m_value(std::move(value)) {}
    const T& value() const { return m_value; }

private:
    const T m_value;
};

template <typename T> std::shared_ptr<const ValueBox<T>> box(T value) {
    return std::make_shared<const ValueBox<T>>(std::move(value));
}

} // namespace ostrel
