#include "page/article/article_read_tab/article_listen/ListenSettings.h"

#include "common/audio/TimerSource.h"
#include "page/article/article_read_tab/ArticleTabHandlers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace article {

namespace {

media::TimerSource *g_listenTimers = nullptr;

std::optional<QJsonObject> jsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<double> plainNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return int(std::trunc(value.toDouble()));
}

} // namespace

media::TimerSource &listenTimers()
{
    return g_listenTimers ? *g_listenTimers : media::TimerSource::system();
}

void setListenTimerSource(media::TimerSource *source)
{
    g_listenTimers = source;
}

ArticleSettingValues ArticleSettingValues::fromStoredText(const QString &text)
{
    ArticleSettingValues values;
    if (text.isEmpty())
        return values;
    if (const auto object = jsonObject(text)) {
        const QJsonValue shutdown = object->value(QLatin1String("shutdown"));
        if (shutdown.isDouble())
            values.shutdown = shutdown.toDouble();
        if (const auto v = wholeNumber(*object, "fontSize"))
            values.fontSize = *v;
        if (const auto v = wholeNumber(*object, "fontWeight"))
            values.fontWeight = *v;
        if (const auto v = wholeNumber(*object, "pronunciation"))
            values.pronunciation = *v;
        return values;
    }
    if (const auto hours = plainNumber(text))
        values.shutdown = *hours;
    return values;
}

QString ArticleSettingValues::toJsonText() const
{
    // Written by hand to keep the key order; the hours always carry a decimal point.
    QString hours = QString::number(shutdown, 'g', 15);
    if (!hours.contains(QLatin1Char('.')) && !hours.contains(QLatin1Char('e')))
        hours += QStringLiteral(".0");
    return QStringLiteral("{\"shutdown\":%1,\"fontSize\":%2,\"fontWeight\":%3,\"pronunciation\":%4}")
        .arg(hours)
        .arg(fontSize)
        .arg(fontWeight)
        .arg(pronunciation);
}

int ArticleSettingValues::shutdownIndex() const
{
    for (int i = 0; i < 4; ++i)
        if (kShutdownChoices[std::size_t(i)] == shutdown)
            return i;
    return 4;
}

int ArticleSettingValues::fontSizeIndex() const
{
    for (std::size_t i = 0; i < reader::kFontSizes.size(); ++i)
        if (reader::kFontSizes[i].value == fontSize)
            return int(i);
    return 0;
}

int ArticleSettingValues::fontWeightIndex() const
{
    for (std::size_t i = 0; i < reader::kFontWeights.size(); ++i)
        if (reader::kFontWeights[i].value == fontWeight)
            return int(i);
    return 0;
}

int ArticleSettingValues::pronunciationIndex() const
{
    for (std::size_t i = 0; i < reader::kPronunciations.size(); ++i)
        if (reader::kPronunciations[i].value == pronunciation)
            return int(i);
    return 0;
}

void applyListenSettings(const QString &text, ListenTabHandler &handler)
{
    if (text.isEmpty())
        return;
    const auto object = jsonObject(text);
    if (!object)
        return;
    if (const auto size = wholeNumber(*object, "fontSize"))
        if (const auto match = reader::fontSizeFromValue(*size))
            handler.fontSize = *match;
    if (const auto weight = wholeNumber(*object, "fontWeight"))
        for (const auto &info : reader::kFontWeights)
            if (info.value == *weight)
                handler.fontWeight = info.weight;
    const int voice = wholeNumber(*object, "pronunciation").value_or(1);
    for (const auto &info : reader::kPronunciations)
        if (info.value == voice)
            handler.pronunciation = info.voice;
}

std::optional<double> readShutdownHours(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue value = document.object().value(QLatin1String("shutdown"));
        if (value.isDouble())
            return value.toDouble();
        return std::nullopt;
    }
    return plainNumber(text);
}

qint64 shutdownDurationMs(double hours)
{
    return qint64(std::trunc(hours * 3600.0)) * 1000;
}

} // namespace article
