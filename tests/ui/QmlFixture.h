#pragma once

#include "ui/modal/UiServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace ostrel::testing {

/// Creates QML objects from inline text with the app's modules importable.
class QmlFixture : public ::testing::Test {
protected:
    QmlFixture();
    ~QmlFixture() override;

    /// Creates the root object; inline text needs its own imports.
    QObject* create(const QByteArray& qml);
    /// Creates an item and shows it in a window of the given size.
    QQuickItem* show(const QByteArray& qml, QSize size = QSize(390, 844));
    QQuickItem* find(const char* objectName) const;
    /// The first item in the window's visual tree whose `text` is `text`.
    QQuickItem* findByText(const QString& text) const;
    void processEvents(int times = 3);
    /// The engine's modal stack, gate, share sheet, settings, banners and device.
    UiServices& ui() { return UiServices::of(engine); }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject* root = nullptr;
};

} // namespace ostrel::testing
