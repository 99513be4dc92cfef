#pragma once

#include <memory>
#include <utility>

namespace ostrel {

/// Ties callbacks to the lifetime of the object that holds the guard: a callback made by `bind`
/// does nothing once the guard has gone, or once `supersede` has dropped it. A callback may be
/// tested on any thread, but it calls its receiver where it runs, so post it to the receiver's
/// thread first. Declare the guard as its holder's last member, so that it goes first and no
/// callback reaches members already destroyed.
class LifetimeGuard {
public:
    /// A copyable test of whether the guard, as it was when the token was taken, still stands.
    class Token {
    public:
        bool alive() const { return !m_life.expired(); }

    private:
        friend class LifetimeGuard;
        explicit Token(std::weak_ptr<const int> life)
            : m_life(std::move(life)) {}
        std::weak_ptr<const int> m_life;
    };

    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;
    ~LifetimeGuard() = default;

    Token token() const { return Token(m_life); }

    /// `fn`, made to do nothing once the guard has gone or superseded it.
    template <typename F> auto bind(F fn) const {
        return [token = token(), fn = std::move(fn)](auto&&... args) mutable {
            if (token.alive())
                fn(std::forward<decltype(args)>(args)...);
        };
    }

    /// Drops every callback bound and every token taken so far, as when an answer still on its
    /// way belongs to a request that a newer one replaced. Later bindings work as before.
    void supersede() { m_life = std::make_shared<const int>(0); }

private:
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

} // namespace ostrel
