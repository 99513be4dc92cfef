#include "support/Journey.h"

#include "config/Brand.h"

#include "platform/Platform.h"
#include "screens/navigation/NavigationContainer.h"
#include "screens/player/PlayerController.h"
#include "support/ItemSearch.h"
#include "support/Wait.h"
#include "ui/kit/LogoAnimator.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"
#include "ui/navigation/ViewAnimation.h"
#include "ui/navigation/ViewAnimator.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ostrel::testing {
namespace {

QString screenshotDirectory() {
    const QString binary = qEnvironmentVariable("OSTREL_BINARY_DIR");
    const QString root = binary.isEmpty() ? QDir::currentPath() : binary;
    // build/release -> build/screenshots
    QDir dir(root);
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

/// Whether a tap at the scene point would reach another item that takes the press before the
/// target does: a shelf or button drawn over it, such as a row still sliding into its place.
OSTREL_WALKS_WEB_ITEMS bool coveredAt(QQuickItem* root, QQuickItem* target, QPointF scenePoint) {
    for (QQuickItem* item = root; item;) {
        if (item == target)
            return false;
        const bool aboveTarget = item->isAncestorOf(target);
        // An area that only watches presses and lets them through covers nothing.
        const bool passesThrough = item->property("propagateComposedEvents").toBool();
        if (!aboveTarget && !passesThrough && item->acceptedMouseButtons() != Qt::NoButton)
            return true;
        const QPointF local = item->mapFromScene(scenePoint);
        item = item->childAt(local.x(), local.y());
    }
    return false;
}

/// The wall clock with its waits cut to a twentieth: the splash's pause after its animation runs on
/// it, so that a launch waits a tenth of a second there rather than two, which no journey measures
/// (the pause itself is the kit's tests' business) and every launch of every journey paid.
class HurriedClock final : public Clock {
public:
    QDateTime now() const override { return m_clock.now(); }
    std::unique_ptr<TimerHandle> after(int msec, QObject* context, std::function<void()> fn) override {
        return m_clock.after(msec / kFactor, context, std::move(fn));
    }
    std::unique_ptr<TimerHandle> every(int msec, QObject* context, std::function<void()> fn) override {
        return m_clock.every(std::max(1, msec / kFactor), context, std::move(fn));
    }

private:
    static constexpr int kFactor = 20;
    SystemClock m_clock;
};

Clock& splashClock() {
    static HurriedClock clock;
    return clock;
}

QString save(const QImage& frame, const QString& name) {
    QString path = QDir(screenshotDirectory()).filePath(name + QStringLiteral(".png"));
    frame.save(path);
    return path;
}

} // namespace

Journey::Journey(Options options)
    : m_options(std::move(options))
    , m_ownSandbox(m_options.sandbox ? nullptr : std::make_unique<SandboxProcess>(40, m_options.receivers))
    , m_sandbox(m_options.sandbox ? m_options.sandbox : m_ownSandbox.get()) {
    if (!m_sandbox->ok()) {
        m_error = QStringLiteral("the sandbox did not start");
        return;
    }
    launch();
}

bool Journey::relaunch() {
    quit();
    return launch();
}

bool Journey::relaunchAfresh(const char* fault) {
    quit();
    QDir data(dataDir());
    for (const QString& entry : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QFileInfo(data.filePath(entry)).isDir() ? QDir(data.filePath(entry)).removeRecursively()
                                                : data.remove(entry);
    if (fault && !m_sandbox->control("POST", "/sandbox/faults", fault))
        return false;
    return launch() && waitUntilLaunched();
}

void Journey::quit() {
    if (!m_shell)
        return;
    // What has already arrived is delivered while its receivers still exist. A quit waits for
    // nothing more: a test that needs an answer before the app goes waits for that answer itself.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // What a quit runs, then the app goes.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
    dismissModals();
    m_shell.reset();
}

void Journey::dismissModals() {
    // While the app still exists, so that the dismissal callbacks find their owners.
    modals().dismissAll();
    // The window lets go of each page it showed over the app with a deferred delete. Left for the
    // next launch's event loop, a page would outlive its engine and window, its animations and
    // bindings still running into the next window's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An animation that went with them may leave the animation timer's stop queued: delivered
    // now, before the next window's first animations start that timer again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

bool Journey::launch() {
    LaunchOptions launch;
    launch.brand = m_options.brand;
    launch.device = m_options.device;
    launch.dataDir = m_dataDir.path();
    launch.services = QUrl(QString::fromStdString(m_sandbox->origin()));
    launch.link = m_options.link;
    launch.requests.capMsec = m_options.requestTimeoutMsec;
    const QString resources =
        QDir(qEnvironmentVariable("OSTREL_BINARY_DIR")).filePath(QStringLiteral("share/ostrel"));
    AppShell::Overrides overrides;
    overrides.clock = &m_clock;
    overrides.listenForLinks = false;
    overrides.simulatedDevice = true;
    LogoAnimator::setClock(&splashClock());
    m_shell = AppShell::launch(launch, resources, overrides, m_error);
    if (m_shell)
        device().setConnection(ReachabilityStatus::reachableViaWiFi);
    return m_shell != nullptr;
}

Journey::~Journey() {
    if (m_shell)
        dismissModals();
}

Device& Journey::device() {
    return m_shell->platform().device();
}

ModalStack& Journey::modals() {
    return m_shell->ui().modals();
}

QQuickWindow* Journey::window() const {
    return m_shell ? m_shell->window() : nullptr;
}

QQuickItem* Journey::find(const QString& objectName) const {
    return window() ? findItem(window()->contentItem(), objectName) : nullptr;
}

bool Journey::waitFor(const std::function<bool()>& condition, int msec) {
    return waitUntil(condition, msec);
}

bool Journey::waitExactly(const std::function<bool()>& condition, int msec) {
    return testing::waitExactly(condition, msec);
}

bool Journey::waitForItem(const QString& objectName, int msec) {
    return waitFor([&] { return find(objectName) != nullptr; }, msec);
}

bool Journey::waitUntilVisible(const QString& objectName, int msec) {
    return waitFor(
        [&] {
            const QQuickItem* item = find(objectName);
            return item && item->isVisible();
        },
        msec);
}

bool Journey::openFromMenu(const QString& button, const QString& screen) {
    for (int attempt = 0; attempt < 5 && !waitUntilVisible(screen, 10); ++attempt) {
        if (!waitFor([&] { return !app().navigation().chrome().transitionAnimationRunning(); }) ||
            !QTest::qWaitForWindowExposed(window()) || !tap(button))
            return false;
        waitUntilVisible(screen, 2000);
    }
    return waitUntilVisible(screen);
}

bool Journey::waitUntilPlayerControlShows(const QString& objectName, int msec) {
    return waitFor(
        [&] {
            QQuickItem* control = find(objectName);
            QQuickItem* page = find(QStringLiteral("playerPage"));
            auto* player =
                page ? qobject_cast<PlayerController*>(page->property("controller").value<QObject*>())
                     : nullptr;
            if (control && !control->isVisible() && player)
                player->tapPicture();
            return control && control->isVisible();
        },
        msec);
}

bool Journey::waitUntilOpaque(const QString& objectName, int msec) {
    return waitFor(
        [&] {
            const QQuickItem* item = find(objectName);
            return item && item->opacity() == 1.0;
        },
        msec);
}

bool Journey::waitUntilLaunched(int msec) {
    return waitFor([this] { return m_shell->navigation().isReadyToNavigateToRoutes(); }, msec);
}

bool Journey::waitUntilAtRest(const QString& objectName) {
    // A page just opened makes its rows as it lays them out, a frame or more later.
    if (!waitForItem(objectName))
        return false;
    QPointer<QQuickItem> target(find(objectName));
    const auto place = [&] {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    };
    QRectF at = place();
    for (const QDeadlineTimer deadline(waitLimit(10'000)); !deadline.hasExpired();) {
        QTest::qWait(20);
        // The item first found may be one its list is making again (a model reset as a page
        // comes back): the one made in its place is waited on.
        if (!target) {
            target = find(objectName);
            if (target)
                at = place();
            continue;
        }
        const QRectF now = place();
        if (now == at)
            return true;
        at = now;
    }
    return false;
}

bool Journey::waitUntilSteady(const std::function<QVariant()>& reading, int msec) {
    QVariant last = reading();
    int steady = 0;
    return waitFor(
        [&] {
            window()->grabWindow();
            const QVariant now = reading();
            steady = now == last ? steady + 1 : 0;
            last = now;
            return steady >= 3;
        },
        msec);
}

bool Journey::tap(const QString& objectName) {
    // A recycled delegate can take other content while the tap waits (a list whose rows re-flow
    // when a tile arrives ahead of them): the name is looked up again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QQuickItem* item = find(objectName);
        if (!item || !item->isVisible())
            return false;
        // As a viewer would, wait until the target has come to rest; one still moving is tapped
        // where it is.
        const QPointer<QQuickItem> target(item);
        waitUntilAtRest(objectName);
        // Nor does a viewer tap it while another row or control is drawn over it.
        const auto centre = [&] {
            return target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        };
        waitFor([&] { return !target || !coveredAt(window()->contentItem(), target, centre()); }, 5000);
        if (!target || !target->isVisible() || target->objectName() != objectName)
            continue;
        // What came to rest outside the window (pushed down by content arriving above it, say)
        // cannot be tapped; the caller brings it into view again.
        if (!QRectF(QPointF(0, 0), QSizeF(window()->size())).contains(centre()))
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre().toPoint());
        return true;
    }
    return false;
}

bool Journey::openFirstShow() {
    return waitFor([&] {
        const bool liveOffered = find(QStringLiteral("liveTile")) != nullptr;
        tap(liveOffered ? QStringLiteral("showTile_1") : QStringLiteral("showTile_0"));
        return waitUntilVisible(QStringLiteral("showPage"), 2000);
    });
}

bool Journey::scrollIntoView(const QString& objectName) {
    const QRectF view(QPointF(0, 0), QSizeF(window()->size()));
    for (int step = 0; step < 60; ++step) {
        QQuickItem* item = find(objectName);
        if (!item || !item->isVisible())
            return false;
        const QRectF bounds = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (view.contains(bounds))
            return true;
        // Wheel at the right edge, half-way down, where the page's own scroll bar is and no
        // sideways shelf takes the wheel for itself.
        const QPointF at(view.width() - 4, view.height() / 2);
        const int notches = bounds.top() < 0 ? 1 : -1;
        QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        QTest::qWait(50);
    }
    return false;
}

void Journey::resize(QSize size) {
    window()->resize(size);
    waitFor([&] { return window()->size() == size; }, 2000);
    QCoreApplication::processEvents();
}

void Journey::advance(int msec) {
    m_clock.advance(msec);
    QCoreApplication::processEvents();
}

QString Journey::screenshot(const QString& name) {
    // A screen change plays for up to 1.6 s; the frame shows where it ends.
    waitFor([this] { return !m_shell->navigation().chrome().transitionAnimationRunning(); }, 3000);
    // Rows appear one after another, each waiting its step before it fades in.
    waitFor([] { return ViewAnimator::runsInProgress() == 0 && ViewAnimation::animatedProperties() == 0; },
            3000);
    // Home's carousel turns to its next slide every few seconds, a move longer than the wait for
    // a still frame below: a picture taken during it shows two slides, each cut off.
    waitFor(
        [this] {
            const QQuickItem* slides = find(QStringLiteral("carouselSlides"));
            if (!slides || !slides->isVisible())
                return true;
            const double offset = slides->property("offset").toDouble(); // whole at rest
            return std::abs(offset - std::round(offset)) < 1e-3;
        },
        2000);
    // Animations and bindings have settled when two frames in a row agree; a screen that keeps
    // moving (a spinner, a playing video) is taken as it is after a short while.
    QImage frame;
    waitFor(
        [&] {
            QImage next = window()->grabWindow();
            const bool settled = !frame.isNull() && next == frame;
            frame = std::move(next);
            return settled;
        },
        300);
    return save(frame, name);
}

QString Journey::grab(const QString& name) {
    return save(window()->grabWindow(), name);
}

} // namespace ostrel::testing
