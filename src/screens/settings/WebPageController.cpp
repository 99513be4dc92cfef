/*
 * Decides which addresses a web page may open and tracks its load as loading, ready or failed.
 * Navigation requests pass through the policy, while reports of start, progress and finish move
 * the state. A refused navigation raises a flag that makes the start and failure reported for it
 * leave the shown page alone; the next allowed navigation or finished load lowers it. A timer
 * turns a load that has gone silent into a failure.
 */
#include "WebPageController.h"

#include "foundation/Log.h"
#include "ui/kit/ContentState.h"
#include "ui/theme/Theme.h"

#include <QTimer>

#include <string>
#include <utility>

namespace ostrel {

WebNavigationPolicy::WebNavigationPolicy(std::optional<QString> closeAddress,
                                         std::function<void(const QString&)> reportLoad)
    : m_closeAddress(std::move(closeAddress))
    , m_reportLoad(std::move(reportLoad)) {}

WebNavigationPolicy::Decision WebNavigationPolicy::decide(const QUrl& url) const {
    // The comparison is on the encoded text and minds case, so the close address must be given in
    // that form. It comes before the scheme test, which lets an address with an app's own scheme
    // close the page.
    const QString text = url.toString(QUrl::FullyEncoded);
    // Any address that begins with the close address closes the page, a query or path after it too.
    if (m_closeAddress && text.startsWith(*m_closeAddress))
        return Decision::close;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        LOG_WARNING("Web page: refused to load " + url.scheme().toStdString() + " address");
        return Decision::reject;
    }
    if (m_reportLoad)
        m_reportLoad(text);
    return Decision::allow;
}

// m_state reads m_parts, so m_parts has to be declared first in the class. Without an address the
// page starts as failed and no timer is armed.
WebPageController::WebPageController(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_state(m_parts.request.url ? ContentState::Loading : ContentState::Failed) {
    const auto kind = webPageKindFromName(m_parts.request.styling.toStdString()).value_or(WebPageKind::plain);
    m_styling = WebContentStyling::forPage(kind, m_parts.mainBrand);
    if (m_parts.request.adaptsLayoutForNavigation)
        m_styling.shouldAdaptLayoutForNavigation = *m_parts.request.adaptsLayoutForNavigation;
    if (!m_parts.request.url)
        LOG_ERROR("Web page: no address for " + m_parts.request.title.toStdString());
    else
        armLoadTimeout();
}

QColor WebPageController::pageBackground() const {
    const QColor colour(m_parts.request.background);
    return colour.isValid() ? colour : QColor(Qt::transparent);
}

QStringList WebPageController::stylingScripts(int sizeClass) const {
    std::optional<SizeClass> size;
    // A number outside 0 to 3 means no size class, which leaves at most the base rules.
    if (sizeClass >= 0 && sizeClass <= 3)
        size = static_cast<SizeClass>(sizeClass);
    return m_styling.scripts(m_parts.style ? m_parts.style() : nullptr, m_parts.theme(), size);
}

// Answers 0 for allow, 1 for reject and 2 for close; the caller has to read the numbers the same
// way.
int WebPageController::decideNavigation(const QUrl& url) {
    switch (m_parts.policy.decide(url)) {
    case WebNavigationPolicy::Decision::allow:
        m_refusing = false;
        return 0;
    case WebNavigationPolicy::Decision::reject:
        // The engine may report the refused load as started and failed; the page shown stays.
        m_refusing = true;
        return 1;
    case WebNavigationPolicy::Decision::close: {
        // After the decision has been answered, and only while the page is still there.
        QTimer::singleShot(0, this, [this] { close(); });
        return 2;
    }
    }
    return 1;
}

void WebPageController::loadStarted() {
    if (m_refusing)
        return;
    setState(ContentState::Loading);
    armLoadTimeout();
}

void WebPageController::loadProgressed() {
    // Late progress after the load has settled must not start the timer again.
    if (m_state == ContentState::Loading)
        armLoadTimeout();
}

void WebPageController::loadFinished(bool succeeded) {
    // The flag is cleared whatever the outcome, so it swallows one failure at most; a success is
    // still taken as the page's own.
    if (std::exchange(m_refusing, false) && !succeeded)
        return;
    if (m_loadTimeout)
        m_loadTimeout->cancel();
    setState(succeeded ? ContentState::Ready : ContentState::Failed);
}

void WebPageController::armLoadTimeout() {
    // Without a clock there is no timeout, and a load ends only when loadFinished is called.
    if (!m_parts.clock)
        return;
    m_loadTimeout = m_parts.clock->after(m_parts.loadTimeoutMs, this, [this] {
        if (m_state != ContentState::Loading)
            return;
        LOG_WARNING("Web page: no progress loading " + url().toString().toStdString() + " for " +
                    std::to_string(m_parts.loadTimeoutMs / 1000) + " s");
        setState(ContentState::Failed);
        // Queued: stopping the engine may report the load's end at once, which must not reach
        // this controller while its timer is still calling.
        QMetaObject::invokeMethod(this, &WebPageController::loadTimedOut, Qt::QueuedConnection);
    });
}

void WebPageController::close() {
    if (m_parts.close)
        m_parts.close();
}

void WebPageController::setState(ContentState::Value state) {
    // Repeated reports of the same state, such as a second start while loading, emit nothing.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

} // namespace ostrel
