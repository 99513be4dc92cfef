/*
 * Pins the results of the UI kit's helpers with literal inputs: restorable values, layout
 * geometry, size classes, device identifiers, calendar arithmetic, attributed text, strings, image
 * assets and the logo's timing. The tests are independent and build what they need locally,
 * without showing a scene. Two of them sweep data instead of examples: one scans the source tree
 * for string keys, the other crosses every image with every brand. The logo timing test replaces a
 * clock shared by all animators, so it has to put it back at the end.
 */
#include "QmlFixture.h"

#include "platform/Clock.h"
#include "ui/images/IconProvider.h"
#include "ui/images/ImageAsset.h"
#include "ui/kit/CalendarDates.h"
#include "ui/kit/DeviceModel.h"
#include "ui/kit/LayoutHelpers.h"
#include "ui/kit/LogoAnimator.h"
#include "ui/kit/RestorableValue.h"
#include "ui/modal/UiServices.h"
#include "ui/text/AttributedStringBuilder.h"
#include "ui/text/Strings.h"
#include "ui/text/TextHelpers.h"
#include "ui/theme/SizeClass.h"
#include "ui/theme/Theme.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

namespace ostrel {
namespace {

TEST(RestorableValue, SwitchesOffAndBackAndKeepsItsOffset) {
    RestorableValue value; // declared in QML: captures on first need
    value.setConstant(20);
    // Switching off captures the current 20 as the value to return to, which is why reading 0
    // meanwhile loses nothing.
    value.setDisabled(true);
    EXPECT_EQ(value.constant(), 0);
    value.setConstant(35); // dropped while off
    EXPECT_EQ(value.constant(), 0);
    EXPECT_EQ(value.restorableValue(), 20);
    value.setDisabled(false);
    EXPECT_EQ(value.constant(), 20);
    // This puts the constant 15 above the captured 20; restore() drops that distance.
    value.setConstant(35);
    value.restore();
    EXPECT_EQ(value.constant(), 20);
    // The constant is the restorable value plus an offset. Here 25 over 20 is an offset of 5, so a
    // new base of 40 reads 45, and an offset of -10 then reads 30.
    value.setConstant(25);
    value.setRestorableValue(40); // the offset of 5 stays
    EXPECT_EQ(value.constant(), 45);
    value.setOffset(-10);
    EXPECT_EQ(value.constant(), 30);

    // The caller owns the object that inCode() returns, hence the unique_ptr.
    std::unique_ptr<RestorableValue> inCode(RestorableValue::inCode(20));
    inCode->setDisabled(true);
    inCode->setDisabled(false);
    EXPECT_EQ(inCode->constant(), 0); // made in code its value is 0, not its constant
}

TEST(LayoutHelpers, NextIndexPathSectionFramesMasksAndLoupe) {
    // The first argument holds the item count of each section, the second a path of section and
    // item. Item 3 of 5 has a successor in its own section.
    EXPECT_EQ(nextIndexPath({5}, {0, 3}), (IndexPath{0, 4}));
    // Item 2 is the last of 3, so the path moves to section 1 although that has no items. A caller
    // must check that the item exists before using the path.
    EXPECT_EQ(nextIndexPath({3, 0}, {0, 2}), (IndexPath{1, 0})); // an empty section is not skipped
    // After the last item of the last section there is no next path.
    EXPECT_FALSE(nextIndexPath({3, 2}, {1, 1}));

    // Stands in for a view's layout: item n sits at y = 10n, so item 0 is at the origin.
    const auto frameOf = [](IndexPath p) { return std::optional(QRectF(0, p.item * 10.0, 10, 10)); };
    // The list names the visible items. With only item 5 of section 1 in it, the section counts as
    // visible but has no first item frame; a section absent from the list is not visible at all.
    EXPECT_FALSE(firstItemFrame({{1, 5}}, 1, frameOf).firstItemFrame);
    EXPECT_TRUE(firstItemFrame({{1, 5}}, 1, frameOf).visible);
    EXPECT_FALSE(firstItemFrame({{1, 5}}, 2, frameOf).visible);
    EXPECT_EQ(firstItemFrame({{1, 3}, {2, 0}}, 2, frameOf).firstItemFrame, QRectF(0, 0, 10, 10));

    // The mask is in the first rectangle's own coordinates. That one spans y 100 to 160 and the
    // second covers down to 120, so the top 20 are hidden and 40 remain. Covered entirely, the
    // height stops at 0 instead of going negative; merely touching at 100 hides nothing.
    EXPECT_EQ(hideIntersectionMask(QRectF(0, 100, 320, 60), QRectF(0, 0, 320, 120)), QRectF(0, 20, 320, 40));
    EXPECT_EQ(hideIntersectionMask(QRectF(0, 100, 320, 60), QRectF(0, 0, 320, 200)).height(), 0);
    EXPECT_EQ(hideIntersectionMask(QRectF(0, 100, 320, 60), QRectF(0, 0, 320, 100)), QRectF(0, 0, 320, 60));

    // A 100 x 40 loupe at 1.15 draws the point under its centre at (57.5, 20).
    const QRectF frame(200, 300, 100, 40);
    // The frame's centre is (250, 320). For it to be drawn at (57.5, 20), the source must start at
    // x = 250 - 57.5 / 1.15 = 200 and y = 320 - 20 / 1.15, about 302.6.
    const QRectF source = magnifierSourceRect(frame, 1.15);
    const QPointF drawn = (frame.center() - source.topLeft()) * 1.15;
    EXPECT_NEAR(drawn.x(), 57.5, 1e-9);
    EXPECT_NEAR(drawn.y(), 20, 1e-9);

    EXPECT_EQ(componentNameForClass(QStringLiteral("ShowDetailViewController")),
              QStringLiteral("ShowDetail"));
    // The suffix goes even when it is repeated, and a name without it comes back unchanged.
    EXPECT_EQ(componentNameForClass(QStringLiteral("AViewControllerViewController")), QStringLiteral("A"));
    EXPECT_EQ(componentNameForClass(QStringLiteral("Settings")), QStringLiteral("Settings"));
}

TEST(SizeClasses, FollowDeviceAndWindowAndPickConstants) {
    // The first letter grades the width and the second the height, C for compact and R for
    // regular.
    EXPECT_EQ(sizeClassForWindow(DeviceKind::phone, {390, 844}), SizeClass::CxR);
    struct Case {
        DeviceKind device;
        QSizeF window;
        SizeClass expected;
    };
    // Width alone does not decide on a phone: 812 x 375 is compact in width while the narrower 736
    // x 414 is regular. In these rows the short side separates them, 390 and below against 414 and
    // above.
    const Case cases[] = {
        {DeviceKind::phone, {844, 390}, SizeClass::CxC}, // a 390-point phone on its side
        {DeviceKind::phone, {667, 375}, SizeClass::CxC},   {DeviceKind::phone, {812, 375}, SizeClass::CxC},
        {DeviceKind::phone, {736, 414}, SizeClass::RxC}, // the largest phones on their side
        {DeviceKind::phone, {932, 430}, SizeClass::RxC},   {DeviceKind::phone, {430, 932}, SizeClass::CxR},
        {DeviceKind::tablet, {1194, 834}, SizeClass::RxR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeClassForWindow(c.device, c.window), c.expected)
            << c.window.width() << "x" << c.window.height();
    EXPECT_EQ(sizeClassForWindow(DeviceKind::tablet, {1024, 1366}), SizeClass::RxR);
    EXPECT_EQ(sizeClassForWindow(DeviceKind::tablet, {1366, 1024}), SizeClass::RxR);
    // The window counts and not just the device: a tablet window 500 wide is compact in width.
    EXPECT_EQ(sizeClassForWindow(DeviceKind::tablet, {500, 1024}), SizeClass::CxR); // side by side
    // A window without a size has no class yet, so callers must handle an empty result.
    EXPECT_FALSE(sizeClassForWindow(DeviceKind::phone, {0, 0}));
    // One matching entry in the set is enough, and an empty set matches nothing.
    EXPECT_TRUE(
        sizeClassMatches({SizeClass::RxR, SizeClass::CxR}, SizeClassAxis::compact, SizeClassAxis::regular));
    EXPECT_FALSE(sizeClassMatches({}, SizeClassAxis::compact, SizeClassAxis::regular));

    // The last argument is added to whichever constant is picked: CxC gives 9 + 10 = 19 and RxR 19
    // + 10 = 29. CxR has no entry, and neither does an unknown class, so both use the default: 4 +
    // 10 = 14. Without entry or default the result is empty, not a bare 10.
    const std::map<SizeClass, double> table{{SizeClass::CxC, 9}, {SizeClass::RxC, 9}, {SizeClass::RxR, 19}};
    EXPECT_EQ(sizeClassConstant(table, SizeClass::CxC, 4, 10), 19);
    EXPECT_EQ(sizeClassConstant(table, SizeClass::RxR, 4, 10), 29);
    EXPECT_EQ(sizeClassConstant(table, SizeClass::CxR, 4, 10), 14);
    EXPECT_EQ(sizeClassConstant(table, std::nullopt, 4, 10), 14);
    EXPECT_FALSE(sizeClassConstant(table, SizeClass::CxR, std::nullopt, 10));
}

TEST(DeviceModel, MapsIdentifiersExactly) {
    EXPECT_EQ(deviceTypeFromModelIdentifier("iPad6,11"), DeviceType::IPad5);
    EXPECT_TRUE(deviceTypeLimitsAutoRotation(DeviceType::IPad5));
    EXPECT_EQ(deviceTypeFromModelIdentifier("iPhone9,3"), DeviceType::IPhone7);
    // The lookup is case-sensitive, and an unknown or empty identifier gives NotAvailable instead
    // of a near match.
    EXPECT_EQ(deviceTypeFromModelIdentifier("iphone9,3"), DeviceType::NotAvailable);
    EXPECT_EQ(deviceTypeFromModelIdentifier(""), DeviceType::NotAvailable);
    EXPECT_FALSE(deviceTypeLimitsAutoRotation(deviceTypeFromModelIdentifier("iPad2,5")));
    EXPECT_TRUE(deviceTypeLimitsAutoRotation(deviceTypeFromModelIdentifier("iPad4,4")));
    EXPECT_FALSE(deviceTypeLimitsAutoRotation(deviceTypeFromModelIdentifier("x86_64")));
    // With the first argument false the answer is no, even for a 1 x 1 window on a 2 x 2 screen.
    // With it true the sizes decide: 500 of 1024 in width is split, the full size is not.
    EXPECT_FALSE(isSplitScreen(false, 0, 0, 1, 1, 2, 2));
    EXPECT_FALSE(isSplitScreen(true, 0, 0, 1024, 1366, 1024, 1366));
    EXPECT_TRUE(isSplitScreen(true, 0, 0, 500, 1366, 1024, 1366));
}

TEST(CalendarDates, CountsWholeUnitsAndDayNumbersInTheZone) {
    // The zone is given both to the dates and to the calls, so the machine's own zone does not
    // sway the results.
    const QTimeZone zone("America/New_York");
    const auto at = [&](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), zone);
    };
    EXPECT_EQ(calendarComponent(CalendarUnit::day, at(2027, 1, 31, 12, 0), zone), 31);
    EXPECT_EQ(calendarComponent(CalendarUnit::hour, at(2027, 1, 31, 23, 45), zone), 23);
    EXPECT_EQ(calendarComponent(CalendarUnit::minute, at(2027, 1, 31, 23, 45), zone), 45);
    // From 10:00 on the 1st to 9:00 on the 3rd is 47 hours, one whole day. Swapped, the answer is
    // -1: the remainder is dropped toward zero, not rounded down to -2.
    EXPECT_EQ(componentDifference(CalendarUnit::day, at(2027, 3, 1, 10, 0), at(2027, 3, 3, 9, 0), zone), 1);
    EXPECT_EQ(componentDifference(CalendarUnit::day, at(2027, 3, 3, 9, 0), at(2027, 3, 1, 10, 0), zone), -1);
    // January, February and March 2027 have 31 + 28 + 31 = 90 days, which leads back to 1 January.
    // In 2028 the leap day makes them 91, so the same step ends on 2 January.
    EXPECT_EQ(addingCalendarUnits(CalendarUnit::day, -90, at(2027, 4, 1, 8, 0), zone).date(),
              QDate(2027, 1, 1));
    EXPECT_EQ(addingCalendarUnits(CalendarUnit::day, -90, at(2028, 4, 1, 8, 0), zone).date(),
              QDate(2028, 1, 2));
    // The ordinal difference counts day boundaries, so two minutes across midnight make 1, while
    // the component difference counts full days and makes 0. Likewise the last line's 6 days and
    // 17 hours count as 7.
    EXPECT_EQ(ordinalDifference(CalendarUnit::day, at(2027, 5, 1, 23, 59), at(2027, 5, 2, 0, 1), zone), 1);
    EXPECT_EQ(componentDifference(CalendarUnit::day, at(2027, 5, 1, 23, 59), at(2027, 5, 2, 0, 1), zone), 0);
    EXPECT_EQ(ordinalDifference(CalendarUnit::day, at(2027, 5, 1, 8, 0), at(2027, 5, 8, 1, 0), zone), 7);
}

TEST(AttributedStringBuilder, SharedAttributesThenWorkingRanges) {
    const QFont f(QStringLiteral("Inter"), 12), g(QStringLiteral("Inter"), 20);
    const QColor a(Qt::white), b(Qt::red);
    // Attributes set before the text are shared by all of it. After an append they apply to the
    // appended piece alone, so the second colour and font cover just "FAQ".
    AttributedText faq = AttributedStringBuilder()
                             .color(a)
                             .font(f)
                             .text(QStringLiteral("Check out the "))
                             .append(QStringLiteral("FAQ"))
                             .color(b)
                             .font(g)
                             .append(QStringLiteral(" for additional information"))
                             .build();
    EXPECT_EQ(faq.attributesAt(0).value(TextAttribute::color).value<QColor>(), a);
    // "Check out the " is 14 characters long, so index 14 is the F of "FAQ".
    EXPECT_EQ(faq.attributesAt(14).value(TextAttribute::color).value<QColor>(), b);
    EXPECT_EQ(faq.attributesAt(14).value(TextAttribute::font).value<QFont>(), g);
    // The final piece falls back to the shared font and does not inherit the one given to "FAQ".
    EXPECT_EQ(faq.attributesAt(faq.length() - 1).value(TextAttribute::font).value<QFont>(), f);

    // A find that matches narrows the next attributes to the match, here from index 13. The search
    // is case-sensitive, so the second find misses, and the font after it must change nothing;
    // applied to the old range or the whole text it would break one of the two checks below.
    AttributedText word = AttributedStringBuilder()
                              .font(f)
                              .text(QStringLiteral("Your pass is ACTIVATED now"))
                              .find(QStringLiteral("ACTIVATED"))
                              .font(g)
                              .find(QStringLiteral("activated"))
                              .font(QFont())
                              .build();
    EXPECT_EQ(word.attributesAt(13).value(TextAttribute::font).value<QFont>(), g);
    EXPECT_EQ(word.attributesAt(0).value(TextAttribute::font).value<QFont>(), f);

    // All three settings live in one paragraph map, so each call has to merge into it and not
    // replace it.
    AttributedText lines = AttributedStringBuilder()
                               .lineSpacing(4)
                               .maximumLineHeight(20)
                               .minimumLineHeight(18)
                               .text("s")
                               .build();
    const QVariantMap paragraph = lines.attributesAt(0).value(TextAttribute::paragraph).toMap();
    EXPECT_EQ(paragraph.value(ParagraphKey::lineSpacing).toDouble(), 4);
    EXPECT_EQ(paragraph.value(ParagraphKey::maximumLineHeight).toDouble(), 20);
    EXPECT_EQ(paragraph.value(ParagraphKey::minimumLineHeight).toDouble(), 18);

    // A character outside the Basic Multilingual Plane takes two code units.
    AttributedStringBuilder emoji;
    emoji.text(QStringLiteral("ab")).append(QString::fromUtf8("\U0001F600")).color(b);
    // The range is counted in UTF-16 units, as QString counts: two letters before it, two units
    // for the pair.
    EXPECT_EQ(emoji.workingRange()->start, 2);
    EXPECT_EQ(emoji.workingRange()->length, 2);

    // Before any append the working range is the seed itself, so it takes the new font. The
    // appended text starts from the seed's original attributes; index 5 is the "m" of " more".
    AttributedStringBuilder seeded(AttributedText(QStringLiteral("seed"), {{TextAttribute::font, f}}));
    seeded.font(g).append(QStringLiteral(" more"));
    EXPECT_EQ(seeded.build().attributesAt(0).value(TextAttribute::font).value<QFont>(), g);
    EXPECT_EQ(seeded.build().attributesAt(5).value(TextAttribute::font).value<QFont>(), f);

    // Built text keeps what it was.
    AttributedStringBuilder builder;
    builder.text(QStringLiteral("x"));
    const AttributedText first = builder.build();
    builder.append(QStringLiteral("y"));
    EXPECT_EQ(first.text(), QStringLiteral("x"));
}

TEST(TextHelpers, PlaceholdersColoursAndEscaping) {
    AttributedText text(QStringLiteral("#{a} and #{a}, #{n}, #{missing}"),
                        {{TextAttribute::color, QColor(Qt::red)}});
    // Only the first "#{a}" is replaced. "#{n}" stays because its value is a number and not text,
    // and "#{missing}" stays because the map has no entry for it.
    applyReplacementMap(text, {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), 3}});
    EXPECT_EQ(text.text(), QStringLiteral("x and #{a}, #{n}, #{missing}"));
    // The inserted text keeps the attributes of the placeholder it replaced.
    EXPECT_EQ(text.attributesAt(0).value(TextAttribute::color).value<QColor>(), QColor(Qt::red));
    // A value may also be attributed text: the icon lands at index 4, right after "Tap ".
    AttributedText withIcon(QStringLiteral("Tap #{add-icon} to add"));
    applyReplacementMap(
        withIcon, {{QStringLiteral("add-icon"),
                    QVariant::fromValue(AttributedStringBuilder().image("FavoritesPlusIcon").build())}});
    EXPECT_EQ(withIcon.attributesAt(4).value(TextAttribute::attachment).toString(),
              QStringLiteral("FavoritesPlusIcon"));

    // Colour channels are cut, not rounded (0.5 x 255 = 127.5 gives 127), while alpha is written
    // with one decimal, so 0.75 becomes 0.8.
    EXPECT_EQ(rgbaString(QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.75f)),
              QStringLiteral("rgba(255, 127, 0, 0.8)"));
    EXPECT_EQ(rgbaString(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f)),
              QStringLiteral("rgba(127, 127, 127, 0.5)"));
    EXPECT_EQ(appendingWithColon(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a:b"));
    // The colon is written even when the left part is null.
    EXPECT_EQ(appendingWithColon({}, QStringLiteral("b")), QStringLiteral(":b"));
    AttributedText empty;
    setMaxLineHeight(empty, 20);
    EXPECT_EQ(empty.length(), 0);
    // Server text shown as rich text is escaped.
    EXPECT_EQ(AttributedText(QStringLiteral("<b>Tom & Jerry</b>")).toHtml(),
              QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"));
}

TEST(StringTable, EveryKeyUsedInTheUiHasEnglishText) {
    // Keys named in the kit's QML and C++; a missing one would show as a raw key.
    QStringList missing;
    // Captures a key written as a literal first argument; a key passed in a variable is not seen
    // by this check.
    const QRegularExpression uses(QStringLiteral(R"re(Strings\.(?:get|format)\("([^"]+)")re"));
    if (qEnvironmentVariableIsEmpty("OSTREL_SOURCE_DIR"))
        GTEST_SKIP() << "needs the source tree; run through ctest";
    const QString root = qEnvironmentVariable("OSTREL_SOURCE_DIR") + QStringLiteral("/src");
    QDirIterator files(root, {QStringLiteral("*.qml"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int found = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        file.open(QIODevice::ReadOnly);
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = uses.globalMatch(source); match.hasNext();) {
            ++found;
            const QString key = match.next().captured(1);
            if (!Strings::contains(key))
                missing << key;
        }
    }
    // Guards the check itself: a wrong directory or a pattern that matches nothing would leave the
    // missing list empty and pass.
    EXPECT_GT(found, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // The opposite direction: each key in the table must have text, whether or not the scan met
    // it.
    for (const QString& key : Strings::keys())
        EXPECT_FALSE(Strings::text(key).isEmpty()) << key.toStdString();
}

TEST(ImageAssets, EveryNamedImageHasVectorArtwork) {
    // Adding or removing an image means changing this number too.
    EXPECT_EQ(imageAssetCount(), 136);
    for (int i = 0; i < imageAssetCount(); ++i) {
        // The cast relies on the enumerators running from 0 without gaps up to the count.
        const auto asset = static_cast<ImageAsset>(i);
        for (int b = 0; b < kBrandCount; ++b)
            EXPECT_TRUE(QFile::exists(imageAssetPath(asset, static_cast<Brand>(b))))
                << imageAssetInfo(asset).name << " " << brandRawKey(static_cast<Brand>(b));
    }
    // Lookup goes by the asset's exact name, which can differ from the enumerator's spelling in
    // its first letter.
    EXPECT_EQ(imageAssetFromName("iTunesArtwork"), ImageAsset::ITunesArtwork);
    EXPECT_FALSE(imageAssetFromName("ITunesArtwork"));
    EXPECT_EQ(imageAssetFromName("ScheduleBackgroundDawn"), ImageAsset::ScheduleBackgroundDawn);
    EXPECT_FALSE(imageAssetFromName("scheduleBackgroundDawn"));
}

// The home button's logo is the running brand's own mark, drawn in its accent: no two brands share
// one, and none is the white glyph every brand once drew.
TEST(ImageAssets, EachBrandDrawsItsOwnLogoInItsAccent) {
    UiServices ui;
    IconProvider icons(ui);
    std::vector<QImage> drawn;
    for (int b = 0; b < kBrandCount; ++b) {
        const auto brand = static_cast<Brand>(b);
        SCOPED_TRACE(std::string(brandRawKey(brand)));
        const auto theme = ThemeRegistry::loadPackaged(brand);
        ASSERT_TRUE(theme.ok());
        // The provider was built once on these services, so every request has to pick up the theme
        // set just before it.
        ui.setTheme(brand, theme.value());
        QSize size;
        const QImage logo = icons.requestImage(QStringLiteral("LogoLarge"), &size, QSize(88, 88));
        ASSERT_EQ(size, QSize(88, 88));
        const QColor accent = theme.value()->color("azureRadiance");
        bool hasAccent = false;
        // Looks for one fully opaque pixel in exactly the accent colour; blended edge pixels do
        // not count. Both loops stop at the first hit.
        for (int y = 0; y < logo.height() && !hasAccent; ++y)
            for (int x = 0; x < logo.width() && !hasAccent; ++x)
                hasAccent =
                    logo.pixelColor(x, y).alpha() == 255 && logo.pixelColor(x, y).rgb() == accent.rgb();
        EXPECT_TRUE(hasAccent);
        // Comparing with all the earlier logos covers each pair of brands once.
        for (const QImage& other : drawn)
            EXPECT_NE(logo, other);
        drawn.push_back(logo);
    }
}

TEST(LogoAnimator, SaysItIsOverTwoSecondsAfterPlaybackEnds) {
    ManualClock clock;
    // The clock is static, shared by every animator, and must be set before play() for the wait to
    // run on it.
    LogoAnimator::setClock(&clock);
    LogoAnimator animator;
    QSignalSpy finished(&animator, &LogoAnimator::finishedAnimating);
    animator.play();
    EXPECT_FALSE(animator.animationSource().isEmpty());
    animator.playbackEnded();
    // 1999 and then 1 more pin the limit: nothing before 2000 ms, the signal exactly at it.
    clock.advance(1999);
    EXPECT_EQ(finished.count(), 0);
    clock.advance(1);
    EXPECT_EQ(finished.count(), 1);

    animator.setBaseAssetPath(QStringLiteral("noSuchAnimation"));
    // No playback can report its end when the source is empty, so play() has to start the
    // two-second wait itself.
    animator.play(); // a missing animation still ends
    EXPECT_TRUE(animator.animationSource().isEmpty());
    clock.advance(2000);
    EXPECT_EQ(finished.count(), 2);
    {
        // Destroyed while its wait is still pending; the later advance runs past the moment when
        // that wait would have fired.
        LogoAnimator gone;
        QSignalSpy never(&gone, &LogoAnimator::finishedAnimating);
        gone.playbackEnded();
    }
    clock.advance(5000); // a released animator is not reported and does not fail
    // The clock is a local of this test, so the static pointer must not outlive it.
    LogoAnimator::setClock(nullptr);
}

} // namespace
} // namespace ostrel
