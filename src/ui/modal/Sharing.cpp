/*
 * Turns a share request into a title plus one copyable target, presents a sheet for it and reports
 * the outcome to the caller. The callback waits in m_waiting under the sheet's id until finish()
 * takes it out. Both the sheet itself and the modal stack's dismissal hook lead to finish();
 * whichever comes first removes the entry, so the other finds nothing and the callback runs once.
 */
#include "ui/modal/Sharing.h"

#include "ui/modal/ModalStack.h"
#include "ui/modal/UiServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace ostrel {
namespace {

// A scheme is required because relative text such as shows/12 can parse as a valid QUrl; without
// this test it would be offered as a link.
bool isUsableAddress(const std::optional<QString>& text) {
    if (!text)
        return false;
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

std::optional<QString> presentText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

ShareItems shareItems(const ShareParameters& parameters) {
    ShareItems items;
    items.title = parameters.title;
    if (isUsableAddress(parameters.linkURLString)) {
        items.target = parameters.linkURLString;
        items.targetIsLink = true;
    } else if (isUsableAddress(parameters.imageURLString)) {
        items.target = parameters.imageURLString;
        items.targetIsLink = true;
    } else {
        // The message may be absent too, which leaves the target unset. With a title alone,
        // empty() is still false and the sheet is presented with an empty target.
        items.target = parameters.message;
    }
    return items;
}

Sharing::Sharing(ModalStack& modals, QObject* parent)
    : QObject(parent)
    , m_modals(modals) {}

Sharing* Sharing::create(QQmlEngine* engine, QJSEngine*) {
    return UiServices::singletonOf(engine, &UiServices::sharing);
}

void Sharing::share(const ShareParameters& parameters, std::function<void(bool)> done) {
    const ShareItems items = shareItems(parameters);
    // The callback runs here before share() returns, whereas a presented sheet answers later
    // through finish().
    if (items.empty()) {
        if (done)
            done(false);
        return;
    }
    const int id =
        m_modals.presentForScreen(QUrl(QStringLiteral("qrc:/Ostrel/Ui/ShareSheet.qml")),
                                  {{QStringLiteral("shareTitle"), items.title.value_or(QString())},
                                   {QStringLiteral("subject"), parameters.subject.value_or(QString())},
                                   {QStringLiteral("target"), items.target.value_or(QString())},
                                   {QStringLiteral("targetIsLink"), items.targetIsLink}});
    m_waiting[id] = std::move(done);
    // Closing the sheet any other way counts as not completed.
    m_modals.whenDismissed(id, [this, id] { finish(id, false); });
}

void Sharing::share(const QVariantMap& parameters, const QJSValue& done) {
    // The braces fill ShareParameters by position, and its five fields share one type, so
    // reordering them there would mix up the values without a compile error.
    share(ShareParameters{presentText(parameters, "title"), presentText(parameters, "linkURLString"),
                          presentText(parameters, "imageURLString"), presentText(parameters, "subject"),
                          presentText(parameters, "message")},
          [done](bool completed) mutable {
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
    // The entry goes before dismiss(), since dismissing can fire the hook that calls finish(sheet,
    // false). For finish(3, true) that nested call finds no entry 3 and returns, and the caller
    // hears true. Calling back last lets the callback start another share.
    auto done = std::move(found->second);
    m_waiting.erase(found);
    m_modals.dismiss(sheet);
    if (done)
        done(completed);
}

} // namespace ostrel
