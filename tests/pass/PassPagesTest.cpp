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
