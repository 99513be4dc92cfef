#pragma once

#include "ui/theme/SizeClass.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace ostrel {

class ChromeControl;

/// Where the fading starts and what fades; a screen changes a few flags once at load.
struct FaderConfiguration {
    qreal settingsIconBeginFadeDistanceToFirstCell = 60;
    qreal settingsIconBeginFadeDistanceToFirstCellRxC = 18;
    int sectionForCellLookup = 1;
    qreal headerSecondaryButtonFadeDistanceToFirstCell = 75;
    qreal headerSecondaryButtonFadeRange = 20;
    qreal homeButtonFadeDistanceToFirstCell = 24;
    qreal homeButtonFadeRange = 19;
    bool fadeHomeInCxC = false;
    bool fadeBackButtonInCxC = false;
    bool fadeHome = true;
    bool fadeSecondaryButton = true;
    bool fadeNavOnlyOnCxR = false;
};

/// One look at a scrolling list, in the container's coordinates.
struct ScrollSnapshot {
    /// A list or grid of rows; anything else shows the chrome whole.
    bool isList = true;
    /// Some visible row belongs to the watched section.
    bool sectionVisible = false;
    /// The top of the section's first row while that row is visible.
    std::optional<qreal> firstCellTop;
    /// Content offset with the insets taken out (0 at rest), content and view heights.
    qreal offsetY = 0;
    qreal contentHeight = 0;
    qreal boundsHeight = 0;
    /// For a grid: the height of the section's first item; the bar fades over half of it.
    std::optional<qreal> firstItemHeight;
};

/// Fades the container's chrome while a list scrolls, so the content passes under the menu
/// and the header without clutter. With the menu along the bottom the bar follows the scroll
/// motion (out going forward, back in going back); at the left its icons fade as the first
/// row slides up under them; the header's secondary buttons and the home and back buttons
/// fade by the first row everywhere. It touches no view: it reads the container's geometry
/// and sets alphas through it.
class NavigationScrollFader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a screen's controller")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    enum class ScrollDirection { up, down };

    explicit NavigationScrollFader(ChromeControl& chrome, QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const FaderConfiguration& configuration() const { return m_configuration; }
    void applyConfiguration(const FaderConfiguration& configuration) { m_configuration = configuration; }

    /// The one entry point: from the list's scroll callback and when the screen shows.
    void updateFade(std::optional<SizeClass> sizeClass, const ScrollSnapshot& scroll);
    /// For QML: a size class of -1 is none; `firstCellTop` undefined while row 0 is off screen;
    /// `firstItemHeight` 0 for a plain list.
    Q_INVOKABLE void update(int sizeClass, bool sectionVisible, const QVariant& firstCellTop, qreal offsetY,
                            qreal contentHeight, qreal boundsHeight, qreal firstItemHeight = 0);
    void resetTracking(std::optional<SizeClass> sizeClass, qreal offsetY);
    Q_INVOKABLE void restoreFullOpacity();

    std::optional<SizeClass> lastUsedSizeClass() const { return m_lastSizeClass; }
    std::optional<ScrollDirection> lastDetectedScrollDirection() const { return m_direction; }
    bool scrollBounceResetRequired() const { return m_bounceReset; }

    /// 1 below `start`, 0 above `end`, linear between.
    static qreal ramp(qreal y, qreal start, qreal end);

signals:
    void enabledChanged();

private:
    void regularWidthRule(qreal y);
    void scrollMotionRule(const ScrollSnapshot& scroll);
    void headerAndHomeFade(qreal y);

    ChromeControl& m_chrome;
    bool m_enabled = true;
    FaderConfiguration m_configuration;
    std::optional<SizeClass> m_lastSizeClass;
    bool m_tracked = false;
    std::optional<ScrollDirection> m_direction;
    bool m_bounceReset = false;
    qreal m_alphaAtScrollStart = 1;
    qreal m_directionStartOffset = 0;
    qreal m_lastOffset = 0;
};

} // namespace ostrel
