/*
 * Formats dates as six-digit keys, such as 240305 for 5 March 2024, and reads colours from
 * optional text.
 */
#include "core/utils/CommonUtils.h"

namespace core {

namespace {
const QString kShortDate = QStringLiteral("yyMMdd");
}

QString CommonUtils::getTodayFormatedDate() { return getDateFormat(QDateTime::currentDateTime()); }

QString CommonUtils::getDateFormat(const QDateTime &dateTime) { return dateTime.toString(kShortDate); }

QColor CommonUtils::hexToColorWithFallback(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QColor(Qt::transparent);
    QString number = *text;
    const qsizetype hash = number.indexOf(QLatin1Char('#'));
    // Putting an opaque alpha in front serves both lengths: "#FF8800" becomes 0xFFFF8800, while
    // "#80FF8800" becomes 0xFF80FF8800, whose extra top byte the mask below removes, leaving alpha
    // 80.
    if (hash >= 0)
        number.replace(hash, 1, QStringLiteral("0xFF"));
    bool ok = false;
    // The prefix is cut off before the base 16 parse; text without it is read as a decimal number.
    const qulonglong value = number.startsWith(QLatin1String("0x")) ? number.mid(2).toULongLong(&ok, 16)
                                                                    : number.toULongLong(&ok, 10);
    if (!ok)
        return QColor(Qt::transparent);
    // Alpha, red, green and blue are the number's lowest four bytes.
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFull));
}

} // namespace core
