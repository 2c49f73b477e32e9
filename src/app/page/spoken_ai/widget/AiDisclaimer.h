#pragma once

// The "免责声明" dialog over the server's disclaimer text, and a ready-made button that fetches
// the text anew on each tap and opens the dialog (one at a time per button).

#include "core/async/Future.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace core {
class AssetIconButton;
}

namespace spoken {

inline const QString kDisclaimerTitle = QStringLiteral("免责声明");

class WaringDialog : public QWidget {
    Q_OBJECT
public:
    explicit WaringDialog(const QString &content, QWidget *parent = nullptr);

    // Shows the dialog on the root navigator; settles when it has closed.
    static core::Future<void> open(const QString &content);
    // The text as shown: every "<br/>" a line break, nothing read as markup.
    static QString displayText(const QString &content);

    QLabel *textLabel() const { return m_text; }
    QScrollArea *textBox() const { return m_box; }
    QWidget *closeButton() const;

protected:
    // The white rounded card, painted: a style sheet here would reach the labels inside and
    // overrule the colours of their palettes.
    void paintEvent(QPaintEvent *event) override;

private:
    // The sizes of the window's layout; again when the window turns.
    void applySizes();

    QLabel *m_title;
    QLabel *m_text;
    QScrollArea *m_box;
    core::AssetIconButton *m_close;
};

class AiDisclaimer : public QWidget {
    Q_OBJECT
public:
    explicit AiDisclaimer(QWidget *parent = nullptr);
    // A tap: fetch, then open unless a dialog of this button is showing.
    core::Future<void> onTap();
    bool isShowing() const { return m_showing; }

protected:
    void mouseReleaseEvent(class QMouseEvent *event) override;

private:
    bool m_showing = false;
};

// Installs WaringDialog::open as the chat page's disclaimer presenter.
void installDisclaimerDialog();

} // namespace spoken
