#include "ui/modal/Sharing.h"

#include "ui/modal/ModalStack.h"

#include <QClipboard>
#include <QGuiApplication>

namespace ostrel {

Sharing& Sharing::instance() {
    static Sharing* sharing = new Sharing;
    return *sharing;
}

Sharing* Sharing::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void Sharing::share(const ShareParameters& parameters, std::function<void(bool)> done) {
    const int id = ModalStack::instance().present(QUrl(QStringLiteral("qrc:/Ostrel/Ui/ShareSheet.qml")),
                                                  {{QStringLiteral("title"), parameters.title},
                                                   {QStringLiteral("link"), parameters.link},
                                                   {QStringLiteral("message"), parameters.message}});
    m_waiting[id] = std::move(done);
    // Closing the sheet any other way counts as not completed.
    ModalStack::instance().whenDismissed(id, [this, id] { finish(id, false); });
}

void Sharing::share(const QString& title, const QString& link, const QString& message, const QJSValue& done) {
    share(ShareParameters{title, link, message}, [done](bool completed) mutable {
        if (done.isCallable())
            done.call({completed});
    });
}

void Sharing::copy(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void Sharing::finish(int sheet, bool completed) {
    auto found = m_waiting.find(sheet);
    if (found == m_waiting.end())
        return;
    auto done = std::move(found->second);
    m_waiting.erase(found);
    ModalStack::instance().dismiss(sheet);
    if (done)
        done(completed);
}

} // namespace ostrel
