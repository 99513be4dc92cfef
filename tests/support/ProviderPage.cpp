/*
 * Drives a provider's real login page inside the app's window, with scripts to look at the page
 * and key events to fill it. Signing in taps the tile, waits for the page, types the credentials
 * and waits for the Done button, stopping at the first step that fails. Each script's answer comes
 * back asynchronously through a small receiver object while the journey waits. A separate guard
 * filters known web engine messages and hands the rest to the message handler that was installed
 * before it.
 */
#include "support/ProviderPage.h"

#include "app/SceneGraphSettings.h"
#include "support/Journey.h"
#include "ui/kit/WebPages.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

namespace ostrel::testing {
namespace {

QtMessageHandler testHandler = nullptr;

void passOverWebEngineTypeNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("QWebEngine")) && message.contains(QStringLiteral("as a QML type")))
        return;
    if (message.contains(QStringLiteral("No suitable graphics backend found")) &&
        QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return;
    // The engine's own page for a load that failed writes this to its console.
    if (message == QStringLiteral("crbug/1173575, non-JS module files deprecated."))
        return;
    testHandler(type, context, message);
}

/// Receives what a script in the page answers.
class PageAnswer : public QObject {
    Q_OBJECT
public:
    QVariant value;
    bool answered = false;
    Q_INVOKABLE void take(const QVariant& v) {
        value = v;
        answered = true;
    }
};

} // namespace

// The constant result gives a static initialiser a value to hold.
bool prepareWebPagesForJourneys() {
    prepareWebPages();
    applySceneGraphSettings();
    return true;
}

// The earlier handler is kept in one file-wide variable, so only one of these may live at a time:
// a second would store the filter itself as the handler to pass messages on to.
WebEngineNotesPass::WebEngineNotesPass() {
    testHandler = qInstallMessageHandler(passOverWebEngineTypeNotes);
}

WebEngineNotesPass::~WebEngineNotesPass() {
    qInstallMessageHandler(testHandler);
}

// When no answer comes within five seconds the result is an invalid QVariant, which reads as false
// or as an empty string; callers that poll simply ask again.
QVariant runInPage(Journey& journey, QQuickItem* page, const QString& script) {
    PageAnswer answer;
    QJSEngine* engine = qjsEngine(page);
    // Without this the engine could take ownership of the parentless object and its garbage
    // collector would delete something that lives on the stack.
    QJSEngine::setObjectOwnership(&answer, QJSEngine::CppOwnership);
    const QJSValue callback = engine->newQObject(&answer).property(QStringLiteral("take"));
    QMetaObject::invokeMethod(page, "runJavaScript", Q_ARG(QString, script), Q_ARG(QJSValue, callback));
    journey.waitFor([&] { return answer.answered; }, 5000);
    return answer.value;
}

QQuickItem* waitForProviderLoginPage(Journey& journey, int msec) {
    QQuickItem* page = nullptr;
    const bool loaded = journey.waitFor(
        [&] {
            // Looked up afresh at each look, since the page may not exist yet. Not loading is not
            // enough by itself: a view that has yet to start is not loading either, so the path
            // must match too.
            page = journey.find(QStringLiteral("providerLoginWeb"));
            return page && !page->property("loading").toBool() &&
                   page->property("url").toUrl().path().endsWith(QStringLiteral("/providers/login"));
        },
        msec);
    // After a timeout the pointer may still name a page that never finished loading, so it is not
    // handed out.
    return loaded ? page : nullptr;
}

bool typeProviderCredentials(Journey& journey, QQuickItem* page, const QString& user,
                             const QString& password) {
    // The form is there once the provider's page has run its own scripts.
    const bool formShown = journey.waitFor(
        [&] {
            return runInPage(journey, page,
                             QStringLiteral("document.querySelector('input[name=password]') !== null"))
                .toBool();
        },
        30'000);
    if (!formShown)
        return false;
    // Key events go to the window, which passes them to the item with active focus.
    page->forceActiveFocus();
    if (!journey.waitFor([&] { return page->hasActiveFocus(); }))
        return false;
    for (const auto& [field, text] :
         {std::pair{QStringLiteral("username"), user}, std::pair{QStringLiteral("password"), password}}) {
        // Clears the field and checks that it really took the focus, so that the keys cannot land
        // in the other field.
        const QVariant focused =
            runInPage(journey, page,
                      QStringLiteral("(function() { var f = document.querySelector('input[name=%1]');"
                                     " f.value = ''; f.focus(); return document.activeElement === f; })()")
                          .arg(field));
        if (!focused.toBool())
            return false;
        for (const QChar c : text)
            QTest::keyClick(journey.window(), c.toLatin1());
        // Keys reach the page asynchronously. Reading the value back until it matches keeps the
        // last letters of the user name from arriving after the focus has moved to the password.
        const bool typed = journey.waitFor([&] {
            return runInPage(journey, page,
                             QStringLiteral("document.querySelector('input[name=%1]').value").arg(field))
                       .toString() == text;
        });
        if (!typed)
            return false;
    }
    // The password field was filled last and has the focus, so Return submits its form. True means
    // only that the key was sent, not that the provider accepted the account.
    QTest::keyClick(journey.window(), Qt::Key_Return);
    return true;
}

bool signInOnProviderPage(Journey& journey, const QString& providerTile, const QString& user,
                          const QString& password) {
    if (!journey.tap(providerTile))
        return false;
    QQuickItem* page = waitForProviderLoginPage(journey);
    return page && typeProviderCredentials(journey, page, user, password) &&
           journey.waitUntilVisible(QStringLiteral("signInDone"), 20'000) &&
           journey.tap(QStringLiteral("signInDone"));
}

} // namespace ostrel::testing

#include "ProviderPage.moc"
