#pragma once

// The add-to-notebook sheet of one word: the learner's notebooks, each marked when it holds
// the word; a tap adds the word or takes it out, closes the sheet and reports whether the
// word is still collected.

#include "core/async/Future.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace interaction {

class AddWordToNoteController;

class AddWordToNoteDialog : public QWidget {
    Q_OBJECT
public:
    using OnResult = std::function<void(bool stillCollected)>;

    AddWordToNoteDialog(qint64 wordsBasicId, QString wordName, OnResult onResult, QWidget *parent = nullptr);

    AddWordToNoteController *controller() const { return m_controller; }
    // The notebook rows in list order, once loaded.
    QList<QWidget *> rows() const { return m_rows; }

    // Opens the sheet over the page of `context`, as wide as the window.
    static AddWordToNoteDialog *show(QWidget *context, qint64 wordsBasicId, const QString &wordName, OnResult onResult);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showNotebooks();
    void choose(int index);

    AddWordToNoteController *m_controller;
    OnResult m_onResult;
    QVBoxLayout *m_list;
    QList<QWidget *> m_rows;
    bool m_busy = false;
};

} // namespace interaction
