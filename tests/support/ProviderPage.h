#pragma once

#include <QQuickItem>
#include <QString>
#include <QVariant>

namespace ostrel::testing {

class Journey;

/// Prepares the web engine for a test's window, as main() does for the app; it must run before the
/// test's application object exists (from a static initialiser).
bool prepareWebPagesForJourneys();

/// While it lives, the notes that Qt WebEngine 6.4 writes about its own value types, about the
/// missing GPU on the headless platform and from its page for a failed load, pass; every other
/// warning still fails the test.
class WebEngineNotesPass {
public:
    WebEngineNotesPass();
    ~WebEngineNotesPass();
};

/// Runs a script in a web page of the window and waits for its answer.
QVariant runInPage(Journey& journey, QQuickItem* page, const QString& script);
/// Waits for the TV provider's sign-in page to have loaded in the window; none when it did not
/// within `msec`.
QQuickItem* waitForProviderLoginPage(Journey& journey, int msec = 20'000);
/// Types the viewer's credentials into the TV provider's form key by key, as a viewer would,
/// and sends it. False when a field could not be filled.
bool typeProviderCredentials(Journey& journey, QQuickItem* page, const QString& user,
                             const QString& password);
/// Taps the provider's tile in the picker, signs in on its page as a viewer would and taps Done
/// once the sign-in says it is done. False at the first step that did not come.
bool signInOnProviderPage(Journey& journey, const QString& providerTile, const QString& user,
                          const QString& password);

} // namespace ostrel::testing
