/*
 * Turns a list's scroll position into alphas for the container's chrome. Calls from QML enter
 * through update(), which builds a ScrollSnapshot for updateFade(); that picks a menu rule by size
 * class, then fades the header, home and back buttons by the first row's position. The position
 * rules depend on the current geometry and configuration, while scrollMotionRule() also needs the
 * offset, direction and starting alpha kept from earlier calls.
 */
#include "ui/navigation/NavigationScrollFader.h"

#include "foundation/Log.h"
#include "ui/navigation/ChromeControl.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

NavigationScrollFader::NavigationScrollFader(ChromeControl& chrome, QObject* parent)
    : QObject(parent)
    , m_chrome(chrome) {}

// Switching off only stops later updates; the alphas stay as last set until something sets them
// again.
void NavigationScrollFader::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

// With start 160 and end 100, y = 130 gives (60 - 30) / 60 = 0.5. When start equals end, only y
// equal to both gets past the guards, and the span check avoids dividing by zero.
qreal NavigationScrollFader::ramp(qreal y, qreal start, qreal end) {
    if (y > start)
        return 1;
    if (y < end)
        return 0;
    const qreal span = std::abs(start - end);
    return span == 0 ? 1 : (span - std::abs(start - y)) / span;
}

void NavigationScrollFader::update(int sizeClass, bool sectionVisible, const QVariant& firstCellTop,
                                   qreal offsetY, qreal contentHeight, qreal boundsHeight,
                                   qreal firstItemHeight) {
    ScrollSnapshot scroll;
    scroll.sectionVisible = sectionVisible;
    // An undefined or null value from QML leaves this empty, which updateFade() reads as y = 0.
    if (firstCellTop.isValid() && !firstCellTop.isNull())
        scroll.firstCellTop = firstCellTop.toReal();
    scroll.offsetY = offsetY;
    scroll.contentHeight = contentHeight;
    scroll.boundsHeight = boundsHeight;
    if (firstItemHeight > 0)
        scroll.firstItemHeight = firstItemHeight;
    std::optional<SizeClass> size;
    if (sizeClass >= 0 && sizeClass <= 3)
        size = static_cast<SizeClass>(sizeClass);
    updateFade(size, scroll);
}

void NavigationScrollFader::updateFade(std::optional<SizeClass> sizeClass, const ScrollSnapshot& scroll) {
    if (!m_enabled || m_chrome.transitionAnimationRunning())
        return;
    if (!scroll.isList || !scroll.sectionVisible) {
        restoreFullOpacity();
        return;
    }
    // Row 0 scrolled off the top counts as at the top edge.
    const qreal y = scroll.firstCellTop.value_or(0);
    // Has to come before the rules: it stores the size class that regularWidthRule() and
    // headerAndHomeFade() read, and starts the motion rule from the menu's present alpha.
    if (!m_tracked || sizeClass != m_lastSizeClass)
        resetTracking(sizeClass, scroll.offsetY);
    if (sizeClass) {
        switch (*sizeClass) {
        case SizeClass::CxR:
            scrollMotionRule(scroll);
            break;
        case SizeClass::CxC:
            restoreFullOpacity();
            break;
        case SizeClass::RxR:
        case SizeClass::RxC:
            if (m_configuration.fadeNavOnlyOnCxR)
                restoreFullOpacity();
            else
                regularWidthRule(y);
            break;
        }
    }
    headerAndHomeFade(y);
}

void NavigationScrollFader::resetTracking(std::optional<SizeClass> sizeClass, qreal offsetY) {
    m_tracked = true;
    m_lastSizeClass = sizeClass;
    m_direction.reset();
    m_alphaAtScrollStart = m_chrome.menuIconAlpha();
    m_directionStartOffset = offsetY;
    m_lastOffset = offsetY;
}

void NavigationScrollFader::restoreFullOpacity() {
    m_chrome.setMenuAlpha(1, 1);
    m_chrome.setHomeAndBackButtonsAlpha(1, 1);
    m_chrome.setHeaderSecondaryButtonsAlpha(1);
}

// In RxR with the default distance, a settings icon ending at 100 and a search icon at 40 put the
// start at 160: at y = 130 settings is at 0.5 and the others at (120 - 30) / 120 = 0.75.
void NavigationScrollFader::regularWidthRule(qreal y) {
    const qreal settingsBottom = m_chrome.settingsIconVisibleBottomY();
    const qreal distance = m_lastSizeClass == SizeClass::RxC
                               ? m_configuration.settingsIconBeginFadeDistanceToFirstCellRxC
                               : m_configuration.settingsIconBeginFadeDistanceToFirstCell;
    const qreal start = settingsBottom + distance;
    // The other icons fade over the longer stretch up to the search icon, so settings goes first.
    m_chrome.setMenuAlpha(ramp(y, start, settingsBottom),
                          ramp(y, start, m_chrome.searchIconVisibleBottomY()));
}

void NavigationScrollFader::scrollMotionRule(const ScrollSnapshot& scroll) {
    const qreal c = scroll.offsetY;
    const qreal fadeDistance = scroll.firstItemHeight ? *scroll.firstItemHeight / 2 : 100;
    if (scroll.contentHeight <= scroll.boundsHeight) {
        m_chrome.setMenuAlpha(1, 1);
        return;
    }
    // At or past the end the menu is hidden whatever the direction, and offsets from the bounce
    // stay out of the motion tracking.
    if (scroll.contentHeight <= c + scroll.boundsHeight) {
        m_chrome.setMenuAlpha(0, 0);
        m_bounceReset = true;
        return;
    }
    if (c < 0) {
        m_chrome.setMenuAlpha(1, 1);
        m_bounceReset = true;
        return;
    }
    if (m_bounceReset) {
        // Back inside the content: the next run starts from here.
        m_bounceReset = false;
        m_direction.reset();
        m_alphaAtScrollStart = m_chrome.menuIconAlpha();
        m_directionStartOffset = c;
        m_lastOffset = c;
        return;
    }
    if (c == m_lastOffset)
        return;
    const ScrollDirection direction = c >= m_lastOffset ? ScrollDirection::down : ScrollDirection::up;
    // An empty direction differs too, so the first movement starts a run. The distance travelled
    // is 0 on this call, so the alpha does not jump at a reversal.
    if (direction != m_direction) {
        LOG_DEBUG(std::string("Direction change to: ") +
                  (direction == ScrollDirection::down ? "down" : "up"));
        m_direction = direction;
        m_directionStartOffset = c;
        m_alphaAtScrollStart = m_chrome.menuIconAlpha();
    }
    const qreal a0 = m_alphaAtScrollStart;
    const qreal travelled = std::abs(c - m_directionStartOffset);
    // A run that starts half faded goes faster: down from 0.5, 20 of travel over a fade distance
    // of 100 gives w = (20 + 20 * 0.5) / 100 = 0.3 and alpha 0.2. From 1, u is 0 and the same
    // travel gives 0.8.
    const qreal u = direction == ScrollDirection::down ? 1 - a0 : a0;
    const qreal w = std::clamp((travelled + travelled * std::abs(u)) / fadeDistance, 0.0, 1.0);
    const qreal alpha = direction == ScrollDirection::down ? std::max(a0 - w, 0.0) : std::min(a0 + w, 1.0);
    m_chrome.setMenuAlpha(alpha, alpha);
    m_lastOffset = c;
}

void NavigationScrollFader::headerAndHomeFade(qreal y) {
    const FaderConfiguration& f = m_configuration;
    // With the defaults and a header bottom of 100, the buttons are whole for y over 175, at 0.5
    // for 165 and gone under 155.
    const qreal headerStart = m_chrome.headerBottomY() + f.headerSecondaryButtonFadeDistanceToFirstCell;
    m_chrome.setHeaderSecondaryButtonsAlpha(
        f.fadeSecondaryButton ? ramp(y, headerStart, headerStart - f.headerSecondaryButtonFadeRange) : 1);
    const qreal homeStart = m_chrome.homeButtonVisibleBottomY() + f.homeButtonFadeDistanceToFirstCell;
    const qreal r = ramp(y, homeStart, homeStart - f.homeButtonFadeRange);
    const bool compact = m_lastSizeClass == SizeClass::CxC;
    const qreal home = compact ? (f.fadeHomeInCxC && f.fadeHome ? r : 1) : (f.fadeHome ? r : 1);
    // The fadeHome flag has no say here: outside CxC the back button follows the ramp regardless.
    const qreal back = compact ? (f.fadeBackButtonInCxC ? r : 1) : r;
    m_chrome.setHomeAndBackButtonsAlpha(home, back);
}

} // namespace ostrel
