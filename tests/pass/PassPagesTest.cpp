// The preview pass's pages drawn in a window: what they say in each brand.

#include "PassRig.h"

#include "config/Brand.h"
#include "screens/pass/EpisodeUseController.h"
#include "screens/pass/LiveNotInPassController.h"
#include "screens/pass/TrialSignupController.h"
#include "sign_in/DrawnPage.h"
#include "support/ItemSearch.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace ostrel {
namespace {

/// The text of every text item under `root`, drawn or not.
QStringList textsUnder(QQuickItem* root) {
    QStringList texts;
    std::vector<QQuickItem*> items{root};
    while (!items.empty()) {
        QQuickItem* item = items.back();
        items.pop_back();
        for (QQuickItem* child : item->childItems())
            items.push_back(child);
        if (item->inherits("QQuickText"))
            texts << item->property("text").toString();
    }
    return texts;
}

// The pass's words name the network the app belongs to: a sibling network's app that said
// "Ostrel" would send its viewers to another network's app and package.
TEST(PassPages, NameTheBrandTheyAreDrawnInAndLeaveNoPlaceholder) {
    PassRig rig;
    for (Brand brand : {Brand::Zintar, Brand::Mirenda, Brand::Ostrel}) {
        const QString name = brandDisplayName(brand);
        EpisodeUseController credits(EpisodeUseMessage::activated, std::nullopt, rig.actions());
        LiveNotInPassController live({}, rig.actions());
        const std::pair<const char*, QObject*> pages[] = {{"EpisodeUsePage", &credits},
                                                          {"LiveNotInPassPage", &live}};
        for (const auto& [page, controller] : pages) {
            const std::string where = name.toStdString() + " " + page;
            testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/%1.qml").arg(QLatin1String(page))),
                                     controller, {390, 844}, DeviceKind::phone, brand);
            ASSERT_TRUE(drawn.page) << where << ": " << drawn.error.toStdString();
            const QStringList texts = textsUnder(drawn.item());
            const QString all = texts.join(QLatin1Char('\n'));
            EXPECT_TRUE(all.contains(name)) << where;
            if (brand != Brand::Ostrel) {
                EXPECT_FALSE(all.contains(QStringLiteral("Ostrel"))) << where << ":\n" << all.toStdString();
            }
            EXPECT_FALSE(all.contains(QStringLiteral("#{"))) << where << ":\n" << all.toStdString();
            if (QLatin1String(page) == QLatin1String("EpisodeUsePage")) {
                EXPECT_TRUE(texts.contains(QStringLiteral("TRY THE %1 APP FOR 4 WEEKS").arg(name.toUpper())))
                    << where << ": a heading in capitals names the network in capitals:\n"
                    << all.toStdString();
            }
        }
    }
}

// Escape leaves the explanation of the pass for the credit screen, and the credit screen as its
// Cancel does.
TEST(PassPages, EscapeLeavesTheCreditScreenAsCancelDoes) {
    PassRig rig;
    EpisodeUseController credits(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), rig.actions());
    testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/EpisodeUsePage.qml")), &credits,
                             {390, 844});
    ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
    drawn.window.requestActivate();
    drawn.item()->setProperty("explaining", true);
    QCoreApplication::processEvents();
    QTest::keyClick(&drawn.window, Qt::Key_Escape);
    EXPECT_FALSE(drawn.item()->property("explaining").toBool());
    EXPECT_TRUE(rig.events.empty());
    QTest::keyClick(&drawn.window, Qt::Key_Escape);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"close", "home"}));
}

// "Sent!" shows in the app's banner, which lies over the top of the window as tall as the
// header (64 points); the confirmation's title stays below it, upright and on its side.
TEST(PassPages, TheConfirmationsTitleStaysClearOfTheSentBanner) {
    for (const QSize size : {QSize(390, 844), QSize(844, 390), QSize(834, 1194)}) {
        PassRig rig;
        TrialSignupController signup(std::make_shared<EpisodeTrialWorkflow>(), rig.actions());
        signup.submit(QStringLiteral("viewer@ostrel.test"));
        rig.answer(QStringLiteral("I Agree"));
        ASSERT_EQ(rig.registrations.size(), 1u);
        rig.registrations.front().ok(false, false, 0);
        ASSERT_EQ(signup.step(), TrialSignupController::Confirmation);

        testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/TrialSignupPage.qml")), &signup, size);
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        QQuickItem* title = testing::findItem(drawn.item(), QStringLiteral("trialConfirmationTitle"));
        ASSERT_TRUE(title);
        EXPECT_GE(title->mapToItem(drawn.item(), QPointF(0, 0)).y(), 64)
            << size.width() << "x" << size.height();
    }
}

// On a tablet the credit screen stands in the middle of the window, with no close button of its own
// (its buttons leave it). The explanation of the pass has its way back in the bar along the top,
// clear of its text, on both pages that show it.
TEST(PassPages, TheCreditScreenAndTheExplanationKeepTheirButtonsInTheBar) {
    const QRectF bar(0, 0, 10'000, 64);
    const auto frame = [](QQuickItem* item, QQuickItem* page) {
        return QRectF(item->mapToItem(page, QPointF(0, 0)), item->size());
    };
    for (const QSize size : {QSize(834, 1194), QSize(1194, 834)}) {
        const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height());
        PassRig rig;
        EpisodeUseController credits(EpisodeUseMessage::usingPass, QStringLiteral("guid-9"), rig.actions());
        TrialSignupController signup(std::make_shared<EpisodeTrialWorkflow>(), rig.actions());
        const std::pair<const char*, QObject*> pages[] = {{"EpisodeUsePage", &credits},
                                                          {"TrialSignupPage", &signup}};
        for (const auto& [name, controller] : pages) {
            testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/%1.qml").arg(QLatin1String(name))),
                                     controller, size, DeviceKind::tablet);
            ASSERT_TRUE(drawn.page) << where << " " << name << ": " << drawn.error.toStdString();
            QQuickItem* page = drawn.item();
            if (QLatin1String(name) == QLatin1String("EpisodeUsePage")) {
                QQuickItem* close = testing::findItem(page, QStringLiteral("trialClose"));
                EXPECT_FALSE(close && close->isVisible()) << where;
                QQuickItem* content =
                    testing::findItem(page, QStringLiteral("episodeUseTitle"))->parentItem();
                // Upright there is room to spare; on its side the screen scrolls from under the bar.
                const QRectF shown = frame(content, page);
                if (size.height() > size.width())
                    EXPECT_NEAR(shown.center().y(), size.height() / 2.0, 40) << where;
                else
                    EXPECT_GE(shown.top(), bar.bottom()) << where;
            }
            page->setProperty("explaining", true);
            QCoreApplication::processEvents();
            QQuickItem* back = testing::findItem(page, QStringLiteral("howItWorksBack"));
            QQuickItem* explanation = testing::findItem(page, QStringLiteral("trialHowItWorks"));
            ASSERT_TRUE(back && back->isVisible() && explanation) << where << " " << name;
            EXPECT_TRUE(bar.contains(frame(back, page))) << where << " " << name;
            EXPECT_LT(frame(back, page).right(), frame(explanation, page).left()) << where << " " << name;
        }
    }
}

// A refused address frames the field in the error colour, beside the message; an accepted one
// takes the frame away again.
TEST(PassPages, ARefusedAddressFramesTheFieldInTheErrorColour) {
    PassRig rig;
    TrialSignupController signup(std::make_shared<EpisodeTrialWorkflow>(), rig.actions());
    testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/TrialSignupPage.qml")), &signup,
                             {390, 844});
    ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
    QQuickItem* field = testing::findItem(drawn.item(), QStringLiteral("trialSignupEmail"));
    QQuickItem* border = testing::findItem(drawn.item(), QStringLiteral("errorBorder"));
    ASSERT_TRUE(field && border);
    const QColor error = drawn.item()->property("errorColor").value<QColor>();
    // The field's left edge, half way down, where the frame runs.
    const auto edge = [&] {
        QCoreApplication::processEvents();
        const QImage shot = drawn.window.grabWindow();
        const QPointF at = field->mapToScene(QPointF(0.5, field->height() / 2));
        return shot.pixelColor(int(at.x()), int(at.y()));
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <
               24;
    };
    EXPECT_FALSE(near(edge(), error)) << "no frame before anything was sent";

    signup.submit(QStringLiteral("not an address"));
    EXPECT_TRUE(field->property("errorVisible").toBool());
    EXPECT_GE(border->property("border").value<QObject*>()->property("width").toReal(), 1.0);
    EXPECT_TRUE(near(edge(), error)) << edge().name().toStdString() << " for " << error.name().toStdString();

    signup.submit(QStringLiteral("viewer@ostrel.test"));
    EXPECT_FALSE(field->property("errorVisible").toBool());
    EXPECT_FALSE(near(edge(), error)) << "the accepted address keeps the frame";
}

// WCAG contrast of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    const auto lum = [](const QColor& c) {
        const auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A refused address is said in words the viewer can read on the page's background in every brand.
TEST(PassPages, TheRefusedAddressIsReadableOnThePage) {
    for (Brand brand : {Brand::Ostrel, Brand::Zintar, Brand::Mirenda}) {
        PassRig rig;
        TrialSignupController signup(std::make_shared<EpisodeTrialWorkflow>(), rig.actions());
        signup.submit(QStringLiteral("not an address"));
        ASSERT_TRUE(signup.emailError());
        testing::DrawnPage drawn(QUrl(QStringLiteral("qrc:/Ostrel/Pass/TrialSignupPage.qml")), &signup,
                                 {390, 844}, DeviceKind::phone, brand);
        ASSERT_TRUE(drawn.page) << drawn.error.toStdString();
        QQuickItem* error = testing::findItem(drawn.item(), QStringLiteral("trialSignupEmailError"));
        ASSERT_TRUE(error && error->isVisible());
        const QImage shot = drawn.window.grabWindow();
        // The page's background beside the message, clear of the form's column.
        const QPointF beside = error->mapToItem(drawn.item(), QPointF(0, error->height() / 2));
        const QColor background = shot.pixelColor(shot.width() - 4, int(beside.y()));
        EXPECT_GE(contrast(error->property("color").value<QColor>(), background), 4.5)
            << brandRawKey(brand) << " on " << background.name().toStdString();
    }
}

} // namespace
} // namespace ostrel
