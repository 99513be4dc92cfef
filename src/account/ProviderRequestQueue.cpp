#include "account/ProviderRequestQueue.h"

#include "account/ProviderLibrary.h"
#include "foundation/FirstAnswer.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace ostrel {
namespace {

NimbrelError queueError(const std::string& operation, const std::string& why) {
    NimbrelError error;
    error.errorType = 1;
    error.errorCode = "C-101";
    error.message = Json{{"Description", why}, {"Context", operation}};
    error.sourceErrorDescription = why;
    return error;
}

PlatformError stationError(const std::string& why) {
    return PlatformError{"ostrel.providers", 1, {}, why};
}

} // namespace

ProviderRequestQueue::ProviderRequestQueue(ProviderLibrary& library, Clock& clock, int timeoutMsecs,
                                           QObject* parent)
    : QObject(parent)
    , m_library(library)
    , m_clock(clock)
    , m_timeoutMsecs(timeoutMsecs) {}

ProviderRequestQueue::~ProviderRequestQueue() = default;

void ProviderRequestQueue::queuedCheckAuthentication(NimbrelAuthenticationCompletion callback) {
    LOG_DEBUG("#### queuedCheckAuthentication queueing");
    auto once = firstAnswer(std::move(callback));
    add({"queuedCheckAuthentication",
         [this, once](std::function<void()> answered) {
             m_library.checkAuthentication([once, answered](bool auth, std::optional<NimbrelMVPD> mvpd,
                                                            std::optional<NimbrelError> error) {
                 const std::string id = mvpd && mvpd->ID ? *mvpd->ID : std::string("nil");
                 LOG_DEBUG(std::string("#### finished checkAuthentication ") +
                           (error ? "with error" : "success") + " - auth=" + (auth ? "true" : "false") +
                           " mvpd=" + id +
                           (error ? " errorCode=" + error->errorCode.value_or("nil") +
                                        " sourceErrorCode=" + error->sourceErrorCode.value_or("nil")
                                  : std::string(" ")));
                 once(auth, std::move(mvpd), std::move(error));
                 answered();
             });
         },
         [once](const std::string& why) {
             once(false, std::nullopt, queueError("queuedCheckAuthentication", why));
         }});
}

void ProviderRequestQueue::queuedAuthenticationStatus(NimbrelAuthenticationCompletion callback) {
    LOG_DEBUG("#### queuedAuthenticationStatus queueing");
    auto once = firstAnswer(std::move(callback));
    add({"queuedAuthenticationStatus",
         [this, once](std::function<void()> answered) {
             m_library.authenticationStatus([once, answered](bool auth, std::optional<NimbrelMVPD> mvpd,
                                                             std::optional<NimbrelError> error) {
                 LOG_DEBUG("#### finished authenticationStatus success");
                 once(auth, std::move(mvpd), std::move(error));
                 answered();
             });
         },
         [once](const std::string& why) {
             once(false, std::nullopt, queueError("queuedAuthenticationStatus", why));
         }});
}

void ProviderRequestQueue::queuedCheckEstimatedStation(const std::string& channelId,
                                                       NimbrelStationCompletion callback) {
    LOG_DEBUG("#### queuedCheckEstimatedStation queueing");
    auto once = firstAnswer(std::move(callback));
    add({"queuedCheckEstimatedStation",
         [this, once, channelId](std::function<void()> answered) {
             m_library.checkEstimatedStation(
                 channelId, [once, answered](std::optional<NimbrelProgramMetaData> program,
                                             std::optional<NimbrelUserEntitlement> entitlement,
                                             std::optional<PlatformError> error) {
                     LOG_DEBUG("#### finished checkEstimatedStation success");
                     once(std::move(program), std::move(entitlement), std::move(error));
                     answered();
                 });
         },
         [once](const std::string& why) { once(std::nullopt, std::nullopt, stationError(why)); }});
}

void ProviderRequestQueue::queuedCheckHomeStation(const std::string& channelId,
                                                  NimbrelHomeStationCompletion callback) {
    LOG_DEBUG("#### queuedCheckHomeStation queued");
    auto once = firstAnswer(std::move(callback));
    add({"queuedCheckHomeStation",
         [this, once, channelId](std::function<void()> answered) {
             m_library.checkHomeStation(channelId,
                                        [once, answered](std::optional<NimbrelUserEntitlement> entitlement,
                                                         std::optional<PlatformError> error) {
                                            LOG_DEBUG("#### finished checkHomeStation success");
                                            once(std::move(entitlement), std::move(error));
                                            answered();
                                        });
         },
         [once](const std::string& why) { once(std::nullopt, stationError(why)); }});
}

void ProviderRequestQueue::queuedPlayVideo(const std::string& assetId, const std::string& channelId,
                                           Json options, NimbrelAuthenticationCompletion completion) {
    LOG_DEBUG("#### queuedPlayVideo queued");
    // The library may answer playback's authentication more than once; each answer goes through.
    add({"queuedPlayVideo",
         [this, completion, assetId, channelId, options](std::function<void()> answered) {
             m_library.playVideo(assetId, channelId, options, completion);
             answered(); // playback answers on its own time; the next request may start
         },
         [completion](const std::string& why) {
             if (completion)
                 completion(false, std::nullopt, queueError("queuedPlayVideo", why));
         }});
}

void ProviderRequestQueue::add(Request request) {
    if (m_state == State::failed) {
        Request failing = std::move(request);
        QMetaObject::invokeMethod(
            this, [failing] { failing.fail("The video platform's configuration did not load"); },
            Qt::QueuedConnection);
        return;
    }
    m_waiting.push_back(std::move(request));
    runNext();
}

void ProviderRequestQueue::release(const std::function<void()>& first) {
    const bool opening = m_state == State::suspended;
    std::deque<Request> waited;
    if (opening)
        waited.swap(m_waiting);
    if (first)
        first(); // while suspended, what it queues waits at the head
    if (!opening)
        return;
    std::move(waited.begin(), waited.end(), std::back_inserter(m_waiting));
    m_state = State::running;
    runNext();
}

void ProviderRequestQueue::loadSucceeded() {
    if (m_state == State::failed)
        m_state = State::suspended;
}

void ProviderRequestQueue::failLoad() {
    if (m_state != State::suspended)
        return;
    m_state = State::failed;
    std::deque<Request> waiting;
    waiting.swap(m_waiting);
    for (const Request& request : waiting)
        request.fail("The video platform's configuration did not load");
}

void ProviderRequestQueue::runNext() {
    if (m_state != State::running || m_busy || m_waiting.empty())
        return;
    Request request = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_busy = true;
    const std::uint64_t generation = ++m_generation;
    LOG_DEBUG("#### " + request.name + " starting");
    QPointer<ProviderRequestQueue> self(this);
    auto finished = [self, this, generation] {
        if (!self || generation != m_generation || !m_busy)
            return; // a late answer: the queue moved on at the time-out
        m_busy = false;
        m_timeout.reset();
        QMetaObject::invokeMethod(
            this, [this] { runNext(); }, Qt::QueuedConnection);
    };
    auto fail = request.fail;
    const std::string name = request.name;
    m_timeout = m_clock.after(m_timeoutMsecs, this, [this, generation, fail, name] {
        if (generation != m_generation || !m_busy)
            return;
        LOG_DEBUG("#### got a timeout waiting on " + name);
        m_busy = false;
        fail("The TV provider did not answer in time");
        runNext();
    });
    request.start(finished);
}

} // namespace ostrel
