#pragma once

// The image dialog: a white card with a background picture, an optional title, the content,
// an optional button row, and a close control below the card.

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace core {

inline const QString kCustomDialogBackground = QStringLiteral("assets/images/userBg.png");

struct CustomDialogOptions {
    QString title;
    QString confirmText;
    QString cancelText;
    QWidget *content = nullptr; // taken by the dialog
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    bool showActions = true;
    bool showCancel = true;
    std::optional<int> height;
    int padding = 0; // 0: the default layout
    std::optional<int> width;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QString backgroundImage; // empty: kCustomDialogBackground
};

class CustomDialog : public QWidget {
    Q_OBJECT
public:
    explicit CustomDialog(CustomDialogOptions options, QWidget *parent = nullptr);

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *closeControl() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCard();
    QWidget *buildActions(QWidget *card);

    CustomDialogOptions m_options;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_close = nullptr;
    QWidget *m_card = nullptr;
};

// The two-button dialog (title, confirm, cancel).
class SimpleDialogWidget : public QWidget {
    Q_OBJECT
public:
    SimpleDialogWidget(const QString &title, const QString &confirmText, const QString &cancelText,
                       std::function<void()> onConfirm, std::function<void()> onCancel, QWidget *parent = nullptr);

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_confirm;
    QPushButton *m_cancel;
};

} // namespace core
