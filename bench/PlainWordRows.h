#pragma once

// The reference of the word-list benches: `words` rows of two plain labels (a word and its
// meaning, as tall as a list row) in a scroll area, built, laid out and painted.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace benchrow {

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
