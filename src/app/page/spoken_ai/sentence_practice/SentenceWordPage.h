#pragma once

// The "词汇" tab's view: one row per word of the book over SentenceWordLogic.

#include "page/spoken_ai/sentence_practice/SentenceWordLogic.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace core {
class AssetIconView;
}

namespace spoken {

class SentenceWordRow : public QWidget {
    Q_OBJECT
public:
    SentenceWordRow(SentenceWordLogic *logic, int index, QWidget *parent = nullptr);
    void refresh();
    QWidget *pill() const { return m_pill; }
    QWidget *studyButton() const { return m_study; }
    bool showsAnimation() const;
    // The still sound icon is drawn (not a moving picture, not nothing).
    bool showsSoundIcon() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SentenceWordLogic *m_logic;
    int m_index;
    QWidget *m_pill;
    QWidget *m_study;
    core::AssetIconView *m_sound;
};

class SentenceWordPage : public QWidget {
    Q_OBJECT
public:
    explicit SentenceWordPage(SentenceWordLogic *logic, QWidget *parent = nullptr);
    QList<SentenceWordRow *> rows() const { return m_rows; }
    SentenceWordLogic *logic() const { return m_logic; }

private:
    void rebuild();

    QPointer<SentenceWordLogic> m_logic;
    QVBoxLayout *m_column;
    QList<SentenceWordRow *> m_rows;
};

} // namespace spoken
