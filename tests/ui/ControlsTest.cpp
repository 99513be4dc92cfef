/*
 * Loads small QML scenes built on Ostrel.Ui and checks how the controls behave and draw: state
 * colours, placeholders, errors, retry, screen styles, gradients, scroll bar fading and emoji.
 * Typically show() builds the scene, find() fetches an item by its objectName, a property, focus
 * or mouse event changes it, and the outcome is read back as a property. Where properties can't
 * prove what is drawn, the test calls processEvents() first, so that pending changes are handled,
 * and then samples pixels from grabWindow(). Expected style colours are read from the active theme
 * rather than written out, so they follow a change to the theme.
 */
#include "QmlFixture.h"

#include "support/AnimationDriverNote.h"
#include "support/LogCapture.h"
#include "ui/theme/Theme.h"

#include <QColor>
#include <QPropertyAnimation>
#include <QQuickPaintedItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace ostrel {
namespace {

using ControlsTest = testing::QmlFixture;

// Reads a colour through the meta-object, so items defined in QML need no C++ type here. A missing
// property gives an invalid QColor, whose alpha is 255, so a misspelt name can't pass the checks
// for alpha 0 below.
QColor prop(QObject* o, const char* name) {
    return o->property(name).value<QColor>();
}

TEST_F(ControlsTest, ButtonTakesItsStateColoursFromTheStyle) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Column {
            OstrelButton { objectName: "button"; text: "Play"; colorKey: "alert_primary_button" }
            OstrelButton { objectName: "plain"; text: "Plain"; colorKey: "no_such_key" }
        }
    )");
    QQuickItem* button = find("button");
    const ScreenStyle& common = ui().theme()->commonStyle();
    // The expected colours come from the same style key that the QML names as
    // "alert_primary_button", so this also checks that the string and the enum value lead to the
    // same colours.
    const auto colours = *common.customProperty<ButtonColor>(ScreenStyleKey::AlertPrimaryButtonColor);
    QQuickItem* background = button->property("background").value<QQuickItem*>();
    EXPECT_EQ(prop(background, "color"), *colours.background(ControlState::normal));
    EXPECT_GE(button->height(), 44);
    // The point (10, 10) is in the button's own coordinates and must be mapped to the scene, as
    // the event goes to the window. The press is held while the highlighted colour is read, and
    // the release below ends it before the next state is set up.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(prop(background, "color"), *colours.background(ControlState::highlighted));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    // Checked and pressed together has no colours of its own: normal.
    button->setProperty("checkable", true);
    // Set after the earlier release, so that click could not toggle it. A checkable button toggles
    // on release, so during the next press it is both checked and pressed, the combination under
    // test.
    button->setProperty("checked", true);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(prop(background, "color"), *colours.background(ControlState::normal));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    // A key that names no colours leaves the button unstyled.
    QQuickItem* plainBackground = find("plain")->property("background").value<QQuickItem*>();
    EXPECT_EQ(prop(plainBackground, "color").alpha(), 0);
}

TEST_F(ControlsTest, TextViewPlaceholderShowsExactlyWhenEmptyAndUnfocused) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            OstrelTextView { objectName: "view"; placeholderText: "Describe the problem"; width: 300 }
            OstrelTextField { objectName: "other" }
        }
    )");
    QQuickItem* view = find("view");
    QQuickItem* placeholder = nullptr;
    // The placeholder has no objectName, so it is found by its text among the view's direct
    // children. The view's own text is empty at this point, so the match can't be confused with
    // typed content.
    for (QQuickItem* child : view->childItems()) {
        if (child->property("text").toString() == QStringLiteral("Describe the problem"))
            placeholder = child;
    }
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    view->setProperty("text", QStringLiteral("Set in code"));
    EXPECT_FALSE(placeholder->isVisible()); // text set in code is not drawn under it
    view->setProperty("text", QString());
    EXPECT_TRUE(placeholder->isVisible());
    // The text is empty again here, so the focus alone must hide the placeholder. Moving the focus
    // to the other field then has to bring it back.
    view->forceActiveFocus();
    EXPECT_FALSE(placeholder->isVisible());
    find("other")->forceActiveFocus();
    EXPECT_TRUE(placeholder->isVisible());
}

TEST_F(ControlsTest, ErrorFieldStartsNormalAndClearingHidesTheError) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            property var heard: []
            OstrelTextErrorField { objectName: "field"; onErrorVisibilityChanged: (v) => heard.push(v) }
        }
    )");
    QQuickItem* field = find("field");
    // The signal has already fired once, with false, by the time the scene is loaded. Handlers can
    // therefore set their first layout from it without reading the property separately.
    EXPECT_EQ(root->property("heard").toList(), QVariantList{false});
    // The first argument shows the error and the second says whether to take the focus with it.
    // The argument types must match the method's signature, as invokeMethod looks it up at run
    // time.
    QMetaObject::invokeMethod(field, "setErrorVisibility", Q_ARG(bool, true), Q_ARG(bool, false));
    EXPECT_TRUE(field->property("errorVisible").toBool());
    EXPECT_FALSE(field->hasActiveFocus()); // showing without taking focus
    field->setProperty("text", QStringLiteral("not-an-address"));
    QMetaObject::invokeMethod(field, "clear");
    EXPECT_TRUE(field->property("text").toString().isEmpty());
    EXPECT_FALSE(field->property("errorVisible").toBool());
    // The full history matters, not just the last value: false at load, true when shown, false
    // from clear(). Setting the text in between adds no entry, so typing alone does not change the
    // error.
    EXPECT_EQ(root->property("heard").toList(), (QVariantList{false, true, false}));
}

// The border a viewer sees along an error field's top edge: the error colour alone while the
// error shows, two points wide with the focus, and the focus ring's colour otherwise.
TEST_F(ControlsTest, ErrorFieldDrawsOneBorderInTheErrorColour) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            property color tint: Style.style.tintColor
            OstrelTextErrorField {
                objectName: "field"; x: 20; y: 20; width: 300; colorKey: "contactus_text_field_color"
            }
            OstrelTextField { objectName: "other"; x: 20; y: 120; width: 300 }
        }
    )");
    QQuickItem* field = find("field");
    // The three colours are read from the live scene before any case runs. The tint is exposed
    // through a property on the root, as the Style object is reached from QML.
    const QColor error = prop(field, "errorBorderColor");
    const QColor tint = prop(root, "tint");
    const QColor fill = prop(field->property("background").value<QQuickItem*>(), "color");
    // If the theme gave both borders the same colour, the cases below could not tell the error
    // border from the focus ring, so the test stops here instead of passing for nothing.
    ASSERT_NE(error, tint);
    struct Case {
        const char* name;
        bool errorShown, focused;
        QColor outer, inner; // the top edge's first and second row of pixels
    };
    // The inner row tells the border's width: it has the border's colour when the border is two
    // points wide and the field's fill when it is one. Without the focus the error border is one
    // point, so its inner row is the fill.
    const Case cases[] = {
        {"error with the focus", true, true, error, error},
        {"error without the focus", true, false, error, fill},
        {"focus without an error", false, true, tint, tint},
    };
    // Compares channel by channel with a margin of 24 out of 255, which allows for blending at the
    // edge. For example, a red of 200 matches 224 but not 225. Alpha is ignored.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
               std::abs(a.blue() - b.blue()) <= 24;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMetaObject::invokeMethod(field, "setErrorVisibility", Q_ARG(bool, c.errorShown), Q_ARG(bool, false));
        (c.focused ? field : find("other"))->forceActiveFocus();
        processEvents();
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        // The field starts at y 20 and spans x 20 to 320, so x 170 is the middle of its top edge,
        // well away from the corners. Rows 20 and 21 are the first two rows of the border.
        const QColor outer = image.pixelColor(170, 20);
        const QColor inner = image.pixelColor(170, 21);
        EXPECT_TRUE(near(outer, c.outer))
            << outer.name().toStdString() << " for " << c.outer.name().toStdString();
        EXPECT_TRUE(near(inner, c.inner))
            << inner.name().toStdString() << " for " << c.inner.name().toStdString();
    }
}

TEST_F(ControlsTest, StateViewShowsOneStateAndOffersRetryWhenFailed) {
    show(R"(
        import QtQuick
        import Ostrel.Ui
        StateView { objectName: "state"; contentState: ContentState.Failed; width: 390; height: 600 }
    )");
    QQuickItem* view = qobject_cast<QQuickItem*>(root);
    // The string form finds retry() by name in the item's meta-object, so the test needs no C++
    // class that declares the signal.
    QSignalSpy retried(view, SIGNAL(retry()));
    QQuickItem* button = nullptr;
    // Unlike childItems(), findChildren searches the whole object tree below the view, so the
    // button is found however deeply the layout nests it.
    for (QQuickItem* item : view->findChildren<QQuickItem*>()) {
        if (item->property("text").toString() == QStringLiteral("Try Again"))
            button = item;
    }
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(retried.count(), 1);
    view->setProperty("contentState", 1); // Ready
    EXPECT_FALSE(view->isVisible());
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

TEST_F(ControlsTest, ScreenNamesItsStyleTakesItsBackgroundAndReportsLoading) {
    // Must exist before show(), because the loading message asserted at the end is logged while
    // the scene is being created.
    testing::LogCapture log;
    show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            OstrelScreen { objectName: "player"; styleName: "player"; screenName: "PlayerScreen"
                OstrelLabel { objectName: "label" } }
            OstrelScreen { objectName: "own"; styleName: "player"; appliesBackgroundColor: false }
        }
    )");
    const ScreenStyle& player = ui().theme()->screenStyle(ScreenStyleType::Player);
    // One scene covers both settings: the first screen takes the style's background, while the
    // second, with appliesBackgroundColor off, stays transparent though it names the same style.
    // The label sets no colour itself and must pick up the player style's text colour from the
    // screen around it.
    EXPECT_EQ(prop(find("player"), "color"), *player.backgroundColor());
    EXPECT_EQ(prop(find("own"), "color").alpha(), 0);
    EXPECT_EQ(prop(find("label"), "color"), *player.textColor());
    EXPECT_TRUE(log.contains("Loading View Controller: PlayerScreen"));
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

TEST_F(ControlsTest, HalsyButtonsSitOnATopInsetOfThree) {
    for (Brand brand : {Brand::Halsy, Brand::Zintar}) {
        // Each brand gets an engine of its own, with the theme set before the button is created,
        // so nothing carries over from the brand before. The locals are destroyed in reverse
        // order: button, component, then the engine they depend on.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        UiServices::of(engine).setTheme(brand, ThemeRegistry::loadPackaged(brand).value());
        QQmlComponent component(&engine);
        component.setData("import Ostrel.Ui\nOstrelButton { text: \"Play\" }", QUrl());
        std::unique_ptr<QObject> button(component.create());
        ASSERT_TRUE(button) << component.errorString().toStdString();
        // Zintar is the control case: its top padding must equal the general padding, which shows
        // that the 3 is Halsy's own and not a default of the button.
        EXPECT_EQ(button->property("topPadding").toDouble(),
                  brand == Brand::Halsy ? 3.0 : button->property("padding").toDouble());
    }
}

TEST_F(ControlsTest, GradientViewsPaintThemeGradients) {
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        Item {
            GradientView { objectName: "none"; gradient: undefined }
            GradientView { objectName: "solid"; gradient: ({ opacity: 0.6, colors: ["#ff0000"] }) }
            GradientView { objectName: "fresh" }
        }
    )");
    ASSERT_TRUE(item);
    // An undefined gradient hides the view through its opacity instead of falling back to the
    // default colours that the "fresh" view has.
    EXPECT_EQ(find("none")->opacity(), 0);
    EXPECT_NEAR(find("solid")->opacity(), 0.6, 1e-6);
    const auto solid = find("solid")->property("colors").value<QList<QColor>>();
    EXPECT_EQ(solid, (QList<QColor>{QColor(Qt::red), QColor(Qt::red)})); // one colour paints solid
    const auto fresh = find("fresh")->property("colors").value<QList<QColor>>();
    EXPECT_EQ(fresh, (QList<QColor>{QColor(Qt::transparent), QColor(Qt::black)}));
}

// A gradient along a side is painted one pixel across and stretched, a slanted one whole; each
// draws the same colours where it is sampled.
TEST_F(ControlsTest, GradientViewsDrawTheirColoursAlongTheirDirection) {
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        GradientView { colors: ["#ff0000", "#0000ff"] }
    )",
                            QSize(200, 160));
    auto* gradient = qobject_cast<QQuickPaintedItem*>(item);
    ASSERT_TRUE(gradient);
    const QSizeF size = gradient->size();
    ASSERT_EQ(size, QSizeF(200, 160));
    struct Case {
        const char* name;
        QPointF start, end;
        QSize texture;
    };
    // The points are fractions of the item's size. An axis along a side needs a single pixel
    // across it, hence 1 by 160 for the vertical case and 200 by 1 for the horizontal one, while
    // the diagonal varies both ways and needs the full 200 by 160.
    const Case cases[] = {
        {"top to bottom", {0.5, 0}, {0.5, 1}, {1, 160}},
        {"right to left", {1, 0.5}, {0, 0.5}, {200, 1}},
        {"corner to corner", {0, 0}, {1, 1}, {200, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gradient->setProperty("startPoint", c.start);
        gradient->setProperty("endPoint", c.end);
        // Read before events are processed, so the texture size must follow the two points at
        // once, not at the next frame.
        EXPECT_EQ(gradient->textureSize(), c.texture);
        processEvents();
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QPointF start(c.start.x() * size.width(), c.start.y() * size.height());
        // The axis is in pixels, not fractions. The item isn't square, so projecting in fractions
        // would tilt the lines of equal colour on the diagonal.
        const QPointF axis = QPointF(c.end.x() * size.width(), c.end.y() * size.height()) - start;
        for (const QPoint at : {QPoint(20, 30), QPoint(100, 80), QPoint(170, 150), QPoint(10, 140)}) {
            // How far along the gradient the pixel's centre lies, from 0 at its start to 1 at its end.
            const QPointF from = QPointF(at.x() + 0.5, at.y() + 0.5) - start;
            // Projects the pixel onto the axis and clamps beyond the ends. On the diagonal, pixel
            // (100, 80) gives (100.5 * 200 + 80.5 * 160) / (200 * 200 + 160 * 160) = 32980 /
            // 65600, about 0.503, so red should be near 127 and blue near 128.
            const double t =
                std::clamp(QPointF::dotProduct(from, axis) / QPointF::dotProduct(axis, axis), 0.0, 1.0);
            const QColor seen = image.pixelColor(at);
            EXPECT_NEAR(seen.red(), 255 * (1 - t), 6) << at.x() << "," << at.y();
            EXPECT_NEAR(seen.blue(), 255 * t, 6) << at.x() << "," << at.y();
            EXPECT_EQ(seen.green(), 0);
        }
    }
}

// A list's bar fades out just as a screen's transition, which a C++ animation drives, ends. Qt's
// animation timer then runs its course without stopping its driver twice, which it warns of (the
// test main lets that warning through, as Qt Quick's own pauses give it too, and counts it).
TEST_F(ControlsTest, AScrollBarFadesOutAsAScreenTransitionEnds) {
    // The count runs across tests, so the value at the start is the baseline and the last check
    // looks for no increase.
    const int driverNotes = testing::animationDriverStoppedTwice();
    QQuickItem* list = show(R"(
        import QtQuick
        import QtQuick.Templates as T
        import Ostrel.Ui
        Flickable {
            contentHeight: 4000
            T.ScrollBar.vertical: OstrelScrollBar { objectName: "bar" }
        }
    )");
    ASSERT_TRUE(list);
    QObject* bar = list->findChild<QObject*>(QStringLiteral("bar"));
    ASSERT_TRUE(bar);
    auto* handle = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(handle);
    for (int round = 0; round < 3; ++round) {
        bar->setProperty("active", true);
        // opacity() is the handle's own value and does not include the list's, so the transition
        // on the list can't disturb this wait or the one for 0 below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handle->opacity() > 0.7; }, 2000));
        QPropertyAnimation transition(list, "opacity");
        transition.setDuration(60);
        transition.setStartValue(0.5);
        transition.setEndValue(1.0);
        // Starting the fade from finished() is what makes the two animations meet: the C++ one
        // ends in the same step in which the bar's begins. Passing bar as the context drops the
        // connection if the bar is destroyed.
        QObject::connect(&transition, &QAbstractAnimation::finished, bar,
                         [bar] { bar->setProperty("active", false); });
        transition.start();
        // This wait also keeps the local transition alive while the event loop runs it. Leaving
        // the scope earlier would destroy it before it finished, and the fade would never start.
        EXPECT_TRUE(QTest::qWaitFor([&] { return handle->opacity() == 0; }, 3000));
    }
    EXPECT_EQ(testing::animationDriverStoppedTwice(), driverNotes);
}

// A title's emoji draws in colour beside the theme's own font, which has none.
TEST_F(ControlsTest, EmojiInATitleDrawInColour) {
    // The raw string leaves the escapes untouched for the QML engine to read; each pair of them is
    // one UTF-16 surrogate pair, so the title ends in two emoji.
    QQuickItem* item = show(R"(
        import QtQuick
        import Ostrel.Ui
        Rectangle {
            color: "black"
            width: 390; height: 200
            OstrelLabel { objectName: "title"; fontKey: "title1_"; text: "Harbour \uD83C\uDF4A\uD83C\uDF4E" }
        }
    )");
    ASSERT_TRUE(item);
    processEvents();
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    int coloured = 0;
    for (int y = 0; y < std::min(image.height(), 120); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Counts strongly coloured, fairly bright pixels, adding 1 for each true result. Greys
            // and white have saturation 0 and the black background has value 0, so neither counts.
            coloured += c.hsvSaturation() > 150 && c.value() > 120;
        }
    EXPECT_GT(coloured, 40) << "the emoji drew as no more than a box in the text's colour";
}

} // namespace
} // namespace ostrel
