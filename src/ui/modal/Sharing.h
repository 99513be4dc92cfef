#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace ostrel {

class ModalStack;

/// What a share offers; every part may be absent.
struct ShareParameters {
    std::optional<QString> title;
    std::optional<QString> linkURLString;
    std::optional<QString> imageURLString;
    std::optional<QString> subject;
    std::optional<QString> message;
};

/// What the sheet offers for a share: the title, and one thing to copy, the first usable of
/// the link, the picture's address and the message.
struct ShareItems {
    std::optional<QString> title;
    /// The copyable item and whether it is an address.
    std::optional<QString> target;
    bool targetIsLink = false;
    bool empty() const { return !title && !target; }
};
ShareItems shareItems(const ShareParameters& parameters);

/// The share sheet: shows what is shared and copies it. Answers once with whether something
/// was copied; with nothing to share it shows nothing and answers "not completed".
class Sharing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// Presents its sheet on `modals`.
    explicit Sharing(ModalStack& modals, QObject* parent = nullptr);
    /// The engine's own share sheet (`UiServices`).
    static Sharing* create(QQmlEngine* engine, QJSEngine*);

    void share(const ShareParameters& parameters, std::function<void(bool completed)> done);
    /// From a page: the keys of `parameters` are the fields of ShareParameters.
    Q_INVOKABLE void share(const QVariantMap& parameters, const QJSValue& done = QJSValue());
    /// Puts the text on the clipboard.
    Q_INVOKABLE void copy(const QString& text);
    /// Called by the sheet when it closes.
    Q_INVOKABLE void finish(int sheet, bool completed);

private:
    ModalStack& m_modals;
    std::map<int, std::function<void(bool)>> m_waiting;
};

} // namespace ostrel
