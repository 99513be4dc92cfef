#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace ostrel {

/// A list model whose rows are replaced in place: rows past the new end go, the rows both lists
/// share that differ are refreshed as one changed range, and new rows are added at the end, so
/// that a view keeps its delegates and its place.
class ReplacingListModel : public QAbstractListModel {
    // Known to QML as an item model, so that its models pass where a view takes one (a model names
    // it with its namespace, as the QML tools look it up).
    Q_OBJECT
    QML_ANONYMOUS

protected:
    using QAbstractListModel::QAbstractListModel;

    struct Replacement {
        /// The model row of the list's first entry (a row may stand before the list).
        int first = 0;
        int oldCount = 0;
        int newCount = 0;
        /// Keeps the first n entries.
        std::function<void(int n)> truncate;
        /// Takes the new entry at that place; whether what the row shows changed.
        std::function<bool(int i)> replace;
        /// Adds the new entries from `oldCount` on.
        std::function<void()> append;
        /// The leading entries known to be the same in both lists, which are not compared.
        int unchanged = 0;
    };
    void replaceRows(const Replacement& replacement);
};

} // namespace ostrel
