#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>

namespace ostrel {

/// What a share offers: a title and a link to copy, or a message.
struct ShareParameters {
    QString title;
    QString link;
    QString message;
};

/// The share sheet: shows what is shared and copies the link. Answers once with whether
/// something was copied; with nothing to share it answers "not completed".
class Sharing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Sharing& instance();
    static Sharing* create(QQmlEngine*, QJSEngine*);

    void share(const ShareParameters& parameters, std::function<void(bool completed)> done);
    Q_INVOKABLE void share(const QString& title, const QString& link, const QString& message,
                           const QJSValue& done = QJSValue());
    /// Puts the text on the clipboard.
    Q_INVOKABLE void copy(const QString& text);
    /// Called by the sheet when it closes.
    Q_INVOKABLE void finish(int sheet, bool completed);

private:
    Sharing() = default;
    std::map<int, std::function<void(bool)>> m_waiting;
};

} // namespace ostrel
