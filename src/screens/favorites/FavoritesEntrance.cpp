/*
 * Counts rows as they are made and lets them slide in until the first screen is full, the entrance
 * is finished, or it is armed again.
 */
#include "screens/favorites/FavoritesEntrance.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

void FavoritesEntrance::setViewportHeight(qreal height) {
    // Rounds up, so a partly visible row counts: a height of 600 gives 600 / 185 = 3.24, hence 4
    // rows.
    m_visibleRows = std::max(1, static_cast<int>(std::ceil(height / kReferenceRowHeight)));
}

bool FavoritesEntrance::enterRow(int /*row*/, int totalRows) {
    if (m_complete || m_animatedRows > std::min(totalRows, m_visibleRows))
        return false;
    ++m_animatedRows;
    if (m_animatedRows >= m_visibleRows)
        setComplete(true);
    return true;
}

void FavoritesEntrance::finish() {
    setComplete(true);
}

void FavoritesEntrance::rearm() {
    m_animatedRows = 0;
    setFirstRow(0);
    setComplete(false);
}

void FavoritesEntrance::setFirstRow(int row) {
    row = std::max(0, row);
    if (row == m_firstRow)
        return;
    m_firstRow = row;
    emit firstRowChanged();
}

double FavoritesEntrance::titleDelay(int row) {
    return row <= 0 ? 0.8 : 0.8 + (row - 1) * 0.25;
}

// Only row 0 staggers its tiles: tile 2 there waits 1.1 s, while all tiles of row 3 wait 1.5 s.
double FavoritesEntrance::tileDelay(int row, int tile) {
    return row <= 0 ? 0.9 + 0.1 * tile : 0.9 + (row - 1) * 0.3;
}

void FavoritesEntrance::setComplete(bool complete) {
    if (m_complete == complete)
        return;
    m_complete = complete;
    emit completeChanged();
}

} // namespace ostrel
