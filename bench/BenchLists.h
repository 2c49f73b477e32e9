#pragma once

// What the list benches share: timing one change from the call to the end of the synchronous
// window repaint that follows, the worst frame of a scroll through a list, the time from a
// loopback answer's arrival to the first repaint that shows it, and a plain reference list of
// two-label rows whose labels can be recoloured one at a time or all together.

#include "common/http/DioInstance.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace benchlists {

// `count` textbook words as the server lists them, a third of them in the new-word book.
inline nlohmann::ordered_json textbookWords(int count)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int id = 1; id <= count; ++id)
        list.push_back({{"autoId", id},
                        {"wordsBasicId", 5000 + id},
                        {"wordName", "word" + std::to_string(id)},
                        {"wordSymbolEn", "wɜːd"},
                        {"wordTranslateList", nlohmann::ordered_json::array({"n. 单词", "话语"})},
                        {"wordVoiceEn", "/voice/" + std::to_string(id) + ".mp3"},
                        {"newWordStatus", id % 3 == 0 ? 1 : 0}});
    return list;
}

// Milliseconds from the call of `step` to the end of the window's repaint after it.
inline double timed(QWidget *window, const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
    return clock.nsecsElapsed() / 1e6;
}

// Runs the event loop until `ready` holds, waking on each event rather than polling on a timer.
inline bool waitUntil(const std::function<bool()> &ready, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Opens a list with `open`, then times from its answer's arrival to the repainted window once
// `loaded` holds (the bean decoding and the list's build included, the loopback request not).
// -1 when it did not load.
inline double afterAnswer(QWidget *window, const std::function<void()> &open, const std::function<bool()> &loaded)
{
    QElapsedTimer clock;
    clock.start();
    // The manager reports a finished reply before the request's own handlers see it; the last
    // one before the list holds its rows is the list's answer.
    double answeredAt = -1;
    const auto answers = QObject::connect(net::DioInstance::instance().manager(), &QNetworkAccessManager::finished,
                                          [&]() { answeredAt = clock.nsecsElapsed() / 1e6; });
    open();
    const bool ok = waitUntil(loaded);
    QObject::disconnect(answers);
    if (!ok || answeredAt < 0)
        return -1;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
    return clock.nsecsElapsed() / 1e6 - answeredAt;
}

// The worst frame of a scroll through `area`: 80 frames of 40 px from the top, then 40 from three
// quarters down (rows never built before), each the scroll step and the window's repaint.
inline double worstScrollFrame(QWidget *window, QAbstractScrollArea *area)
{
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(0);
    window->repaint();
    double worst = 0;
    for (int frame = 0; frame < 80; ++frame)
        worst = std::max(worst, timed(window, [bar]() { bar->setValue(bar->value() + 40); }));
    bar->setValue(bar->maximum() * 3 / 4);
    window->repaint();
    for (int frame = 0; frame < 40; ++frame)
        worst = std::max(worst, timed(window, [bar]() { bar->setValue(bar->value() + 40); }));
    return worst;
}

// `rows` rows of two plain labels (a word and its meanings, as tall as a word row) in a scroll
// area, in a window of `size`: built, laid out and painted.
struct PlainRows {
    std::unique_ptr<QWidget> window;
    QScrollArea *area = nullptr;
    QList<QLabel *> meanings;
    double firstPaintMs = 0;
};

inline PlainRows plainRows(QSize size, int rows)
{
    PlainRows built{std::make_unique<QWidget>()};
    built.window->resize(size);
    QElapsedTimer clock;
    clock.start();
    built.area = new QScrollArea(built.window.get());
    built.area->setGeometry(built.window->rect());
    built.area->setWidgetResizable(true);
    auto *column = new QWidget;
    auto *box = new QVBoxLayout(column);
    for (int i = 0; i < rows; ++i) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->addWidget(new QLabel(QStringLiteral("word%1").arg(i)));
        auto *meaning = new QLabel(QStringLiteral("n. 单词;话语"));
        meaning->setMinimumHeight(56);
        line->addWidget(meaning);
        built.meanings << meaning;
        box->addWidget(row);
    }
    built.area->setWidget(column);
    built.window->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    built.window->repaint();
    built.firstPaintMs = clock.nsecsElapsed() / 1e6;
    return built;
}

inline void recolour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The reference of a tap: one row's label recoloured. Of a mode change: every row's.
inline double plainTap(PlainRows &plain, int row, const QColor &colour)
{
    return timed(plain.window.get(), [&]() { recolour(plain.meanings[row], colour); });
}

inline double plainModeChange(PlainRows &plain, const QColor &colour)
{
    return timed(plain.window.get(), [&]() {
        for (QLabel *label : std::as_const(plain.meanings))
            recolour(label, colour);
    });
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double worst(const std::vector<double> &values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

} // namespace benchlists
