#pragma once

#include "foundation/Log.h"
#include "store/RequestQueue.h"

#include <cmath>

namespace ostrel {

/// The one shape of the cached loaders: answer from the stored copy when there is one, and
/// refresh it from the content API when it is missing or has reached the refresh age. A
/// stored copy ends the waiting callers' load at once; the refresh behind it only renews the
/// store (and answers whoever asks meanwhile), unless `answersAgainWhenRefreshed`, where the
/// callers that had the stored copy hear the fresh data too. `refresh` ends in exactly one
/// clearing submission.
template <typename T> struct CachedLoad {
    ModelQueueManager<T>& queue;
    ModelRequest key;
    std::string what; ///< the record's name in log lines
    /// The stored copy as a response, with the time it was stored.
    std::function<std::optional<std::pair<ResponseData<T>, double>>()> stored;
    std::function<int()> refreshAge;
    std::function<double()> now;
    std::function<void()> refresh;
    /// For a screen that stays open on what it loaded, as a station's schedule does.
    bool answersAgainWhenRefreshed = false;

    void run(std::shared_ptr<ResponseHandler<T>> handler) const {
        CachedLoad self = *this;
        queue.queueRequest(key, handler, [self, handler] {
            if (auto copy = self.stored()) {
                self.queue.submitResponse(self.key, copy->first);
                const auto age = static_cast<std::int64_t>(std::trunc(self.now())) -
                                 static_cast<std::int64_t>(std::trunc(copy->second));
                LOG_INFO("returning cached " + self.what + ", age=" + std::to_string(age) + "s");
                if (age < self.refreshAge())
                    return;
                LOG_INFO("refreshing " + self.what + " cache");
                // Otherwise nobody waits for it any more.
                self.queue.queueRequest(self.key, self.answersAgainWhenRefreshed ? handler : nullptr,
                                        self.refresh);
                return;
            }
            LOG_INFO("refreshing " + self.what + " cache");
            self.queue.queueRequest(self.key, handler, self.refresh);
        });
    }
};

/// Runs asynchronous steps one after the other, in the order they were added.
class Sequence : public std::enable_shared_from_this<Sequence> {
public:
    using Step = std::function<void(std::function<void()> next)>;
    void add(Step step) {
        m_steps.push_back(std::move(step));
        if (!m_running)
            runNext();
    }

private:
    void runNext() {
        if (m_steps.empty()) {
            m_running = false;
            return;
        }
        m_running = true;
        Step step = std::move(m_steps.front());
        m_steps.erase(m_steps.begin());
        step([self = shared_from_this()] { self->runNext(); });
    }
    std::vector<Step> m_steps;
    bool m_running = false;
};

/// The answers of a refresh whose pages are stored one after the other: the first failure
/// answers the load and every later page is skipped, so that a list with a hole is never
/// marked complete.
template <typename T> struct PageAnswers {
    ModelQueueManager<T>& queue;
    ModelRequest key;
    bool first = true;   ///< the next page answered is the refresh's first
    bool failed = false; ///< a page failed, and the load has had its error

    void fail(const AppError& error) {
        if (!failed)
            queue.submitResponse(key, std::nullopt, error);
        failed = true;
    }
    void answer(const ResponseData<T>& response, bool last) {
        queue.submitResponse(key, response, std::nullopt, last);
        first = false;
    }

    /// Queues a failed page behind the pages before it.
    static void addFailure(Sequence& sequence, std::shared_ptr<PageAnswers> answers, AppError error) {
        sequence.add([answers, error](auto next) {
            answers->fail(error);
            next();
        });
    }
    /// Queues a page's storing behind the pages before it; `store` ends in `answer` or `fail`,
    /// then calls its `next`.
    static void addPage(Sequence& sequence, std::shared_ptr<PageAnswers> answers, Sequence::Step store) {
        sequence.add([answers, store](auto next) {
            if (answers->failed)
                return next();
            store(std::move(next));
        });
    }
};

} // namespace ostrel
