#pragma once

// What the word-list benches share: the server's list of `count` new words, and their
// reference, rows of two plain labels (a word and its meaning, as tall as a list row) in a
// scroll area, built, laid out and painted.

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

namespace benchrow {

// `count` words as the new-word list answers them, `perDay` to a date group.
inline nlohmann::ordered_json newWordsAnswer(int count, int perDay)
{
    auto words = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        words.push_back({{"wordsBasicId", i + 1},
                         {"wordName", "word" + std::to_string(i)},
                         {"wordSymbolEn", "wɜːd"},
                         {"wordTranslate", "n. 单词"},
                         {"showDateStr", "day " + std::to_string(i / perDay)}});
    return words;
}

struct PlainWordRows {
    std::unique_ptr<QWidget> window;
    QScrollArea *area = nullptr;
    double firstPaintMs = 0;
};

inline PlainWordRows plainWordRows(QSize windowSize, int words)
{
    PlainWordRows built{std::make_unique<QWidget>()};
    QWidget &reference = *built.window;
    reference.resize(windowSize);
    QElapsedTimer clock;
    clock.start();
    auto *area = new QScrollArea(&reference);
    built.area = area;
    area->setGeometry(reference.rect());
    area->setWidgetResizable(true);
    auto *column = new QWidget;
    auto *box = new QVBoxLayout(column);
    for (int i = 0; i < words; ++i) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->addWidget(new QLabel(QStringLiteral("word%1").arg(i)));
        auto *meaning = new QLabel(QStringLiteral("n. 单词"));
        meaning->setMinimumHeight(82);
        line->addWidget(meaning);
        box->addWidget(row);
    }
    area->setWidget(column);
    reference.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    reference.repaint();
    built.firstPaintMs = clock.nsecsElapsed() / 1e6;
    return built;
}

} // namespace benchrow
