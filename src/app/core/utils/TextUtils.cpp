/*
 * Formats a duration as clock text and measures how wide texts come out in a given font.
 */
#include "core/utils/TextUtils.h"

#include "common/style/AppTextStyles.h"
#include "core/extension/SizeExtension.h"

#include <QFontMetricsF>

#include <algorithm>

namespace core {

QString TextUtils::formatDuration(std::chrono::milliseconds duration)
{
    using namespace std::chrono;
    // The cast drops the milliseconds: 3,725,900 ms becomes 3725 s, which is 62 minutes and 5
    // seconds, and 62 % 60 leaves "02:05".
    const auto totalSeconds = duration_cast<seconds>(duration).count();
    const auto minutesInHour = (totalSeconds / 60) % 60;
    const auto secondsInMinute = totalSeconds % 60;
    return QStringLiteral("%1:%2")
        .arg(minutesInHour, 2, 10, QLatin1Char('0'))
        .arg(secondsInMinute, 2, 10, QLatin1Char('0'));
}

double TextUtils::calculateTextWidth(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double TextUtils::calcWordsDetailMaxWidth(const QString &word, const QString &phonetic)
{
    QFont wordFont = AppTextStyles::english();
    // The cast cuts the scaled size to whole pixels, and the lower bound of 1 is needed because
    // QFont does not accept a pixel size of zero or less.
    wordFont.setPixelSize(std::max(1, int(SizeExtension::dr(36, 20))));
    wordFont.setWeight(QFont::Bold);
    QFont phoneticFont = AppTextStyles::english();
    phoneticFont.setPixelSize(std::max(1, int(SizeExtension::dr(30, 16))));
    return std::max(calculateTextWidth(word, wordFont), calculateTextWidth(phonetic, phoneticFont));
}

double TextUtils::calcWordsDetailReadMaxWidth(const QString &word, const QString &phonetic)
{
    // Uses the same measure as the detail layout, so a change there changes this width too.
    return calcWordsDetailMaxWidth(word, phonetic);
}

} // namespace core
