/*
 * Draws numbers and short texts from Qt's global generator and hands out separate generators for
 * repeatable sequences. The fixed seed affects generator() alone, not randomInt() or randomStr().
 */
#include "core/utils/RandomUtils.h"

#include <QRandomGenerator>

namespace core {

namespace {
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
constexpr int kRandomStrLength = 8;
} // namespace

RandomUtils &RandomUtils::instance()
{
    static RandomUtils utils;
    return utils;
}

int RandomUtils::randomInt(int number) const { return QRandomGenerator::global()->bounded(number); }

QRandomGenerator RandomUtils::generator() const
{
    // With a seed set, each call starts the same sequence from its beginning.
    return m_fixedSeed ? QRandomGenerator(*m_fixedSeed) : QRandomGenerator::securelySeeded();
}

QString RandomUtils::randomStr() const
{
    QString text;
    text.reserve(kRandomStrLength);
    for (int i = 0; i < kRandomStrLength; ++i)
        text.append(kAlphabet[QRandomGenerator::global()->bounded(int(kAlphabet.size()))]);
    return text;
}

} // namespace core
