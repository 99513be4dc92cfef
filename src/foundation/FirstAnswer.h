#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace ostrel {

// A provider may answer a request more than once (stored, then uploaded; a list, then a record), or
// give both its success and its failure. These wrappers let the first answer through and no other.
// Each is copyable, its copies share the one answer, and the callables are let go as it is given,
// so what they captured does not live on in a provider that keeps the wrapper.

namespace first_answer {

template <typename F> struct IsFunction : std::false_type {};
template <typename Signature> struct IsFunction<std::function<Signature>> : std::true_type {};

/// The callables that wait for one answer; empty once it has come.
template <typename... F> struct Waiting {
    std::optional<std::tuple<F...>> callables;

    template <std::size_t I, typename... Args> void answer(Args&&... args) {
        if (!callables)
            return;
        auto fn = std::get<I>(std::move(*callables));
        callables.reset();
        if constexpr (IsFunction<decltype(fn)>::value)
            if (!fn)
                return;
        fn(std::forward<Args>(args)...);
    }
};

/// The `I`th of the callables waiting for one answer.
template <std::size_t I, typename... F> class Slot {
public:
    explicit Slot(std::shared_ptr<Waiting<F...>> waiting)
        : m_waiting(std::move(waiting)) {}

    template <typename... Args> void operator()(Args&&... args) const {
        m_waiting->template answer<I>(std::forward<Args>(args)...);
    }

    /// Whether one of the callables has been given the answer.
    bool answered() const { return !m_waiting->callables; }

private:
    std::shared_ptr<Waiting<F...>> m_waiting;
};

template <typename... F, std::size_t... I> auto waitingSlots(std::index_sequence<I...>, F... fns) {
    auto waiting = std::make_shared<Waiting<F...>>();
    waiting->callables.emplace(std::move(fns)...);
    return std::make_tuple(Slot<I, F...>(waiting)...);
}

} // namespace first_answer

/// `fn`, run for its first call only. An empty `std::function` takes the answer and does nothing.
template <typename F> auto firstAnswer(F fn) {
    return std::get<0>(first_answer::waitingSlots(std::index_sequence_for<F>(), std::move(fn)));
}

/// Callables that share one answer, as a request's success and failure do: whichever is called
/// first runs, and none of them after it. Taken apart with a structured binding.
template <typename... F> auto firstAnswerOf(F... fns) {
    return first_answer::waitingSlots(std::index_sequence_for<F...>(), std::move(fns)...);
}

/// One callable for two callers waiting for the same answer: it tells each of them its first call.
template <typename First, typename Then> auto answerBoth(First first, Then then) {
    return [first = firstAnswer(std::move(first)), then = firstAnswer(std::move(then))](auto&&... args) {
        first(args...);
        then(std::forward<decltype(args)>(args)...);
    };
}

} // namespace ostrel
