#pragma once

// The progress bar of the plan card: a horizontal gauge from 0 to 100 with a light grey track
// and a yellow-to-orange bar, both with rounded ends. The bar grows from 0 to its value over
// 1000 ms with an ease curve when the gauge is made; its owner makes a new gauge whenever
// what it measures is another thing, so the growth runs again then and only then.

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace notebook {

class PlanProgressGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 1000;

    explicit PlanProgressGauge(double value, QWidget *parent = nullptr);

    // The value it stands for (0 to 100) and the value drawn right now.
    double value() const { return m_value; }
    double shownValue() const { return m_shown; }
    // A new value without a new growth.
    void setValue(double value);
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
    double m_shown = 0;
    QVariantAnimation *m_animation;
};

// The bar's value for a book: studied ÷ total × 100, with a missing total counting 1, a zero
// total giving 0, and at most 100.
double planProgressValue(std::optional<qint64> studyNum, std::optional<qint64> bookWordsNum);

} // namespace notebook
