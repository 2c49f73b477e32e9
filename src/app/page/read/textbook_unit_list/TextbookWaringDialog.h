#pragma once

// The textbook disclaimer: a white card in the middle of the window with "免责声明", the
// server's text in grey as plain text (only "<br/>" breaks a line) in a scrolling area, and a
// close button in its top right corner. A tap outside the card closes it too.

#include "core/async/Future.h"

#include <QWidget>

class QLabel;

class QHBoxLayout;

namespace textbook {

class TextbookWaringDialog : public QWidget {
    Q_OBJECT
public:
    explicit TextbookWaringDialog(const QString &text, QWidget *parent = nullptr);

    // Shows the dialog over the current page; settles with true after the close button, with
    // nothing after a tap outside.
    static core::Future<QVariant> open(const QString &text);

    QLabel *textLabel() const { return m_text; }
    QWidget *closeButton() const { return m_close; }
    QWidget *textArea() const { return m_area; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySizes();

    QLabel *m_title = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    QLabel *m_text = nullptr;
    QWidget *m_close = nullptr;
    QWidget *m_area = nullptr;
};

} // namespace textbook
