#include "net/HttpDate.h"

#include <QLocale>
#include <QTimeZone>

namespace ostrel {

std::optional<QDateTime> parseHttpDate(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (!s.endsWith(QLatin1String(" GMT")) && !s.endsWith(QLatin1String(" UTC")))
        return std::nullopt;
    s.chop(4);
    // Date and time apart, so that no local-time gap can swallow a valid stamp.
    const qsizetype split = s.lastIndexOf(QLatin1Char(' '));
    if (split < 0)
        return std::nullopt;
    const QDate date = QLocale::c().toDate(s.left(split), QStringLiteral("ddd, dd MMM yyyy"));
    const QTime time = QLocale::c().toTime(s.mid(split + 1), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace ostrel
