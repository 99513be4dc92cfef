#pragma once

#include "ui/modal/UiServices.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace ostrel::testing {

/// A sign-in page drawn with its controller in a window of its own, for a screenshot and checks.
struct DrawnPage {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> page;
    QString error;

    /// Drawn as on a `device`, in the packaged theme of `brand`.
    DrawnPage(const QUrl& url, QObject* controller, QSize size, DeviceKind device = DeviceKind::phone,
              Brand brand = Brand::Ostrel) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        UiServices::of(engine).device().setKind(device);
        UiServices::of(engine).setTheme(brand, ThemeRegistry::loadPackaged(brand).value());
        QQmlComponent component(&engine, url);
        window.resize(size);
        page.reset(component.createWithInitialProperties({{"controller", QVariant::fromValue(controller)}}));
        if (!page) {
            error = component.errorString();
            return;
        }
        item()->setParentItem(window.contentItem());
        item()->setSize(QSizeF(size));
        window.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    QQuickItem* item() const { return qobject_cast<QQuickItem*>(page.get()); }
    /// Saves the window under the build's screenshot folder.
    bool save(const QString& name) {
        const QString dir = qEnvironmentVariable("OSTREL_BINARY_DIR") + QStringLiteral("/../screenshots");
        QDir().mkpath(dir);
        return window.grabWindow().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace ostrel::testing
