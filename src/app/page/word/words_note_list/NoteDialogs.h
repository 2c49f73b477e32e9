#pragma once

// The two dialogs of the notebook list: the name dialog (new notebook, rename) and the delete
// confirmation. Both are shown as modal dialogs that a tap beside them closes without action.

#include <QWidget>

#include <functional>

class QLineEdit;

class QSpacerItem;

namespace notebook {

inline const QString kNameHint = QStringLiteral("请输入，最多10字");
inline const QString kNameMissingText = QStringLiteral("请输入词本名称");
inline constexpr int kNameMaxLength = 10;

class EditNoteNameDialog : public QWidget {
    Q_OBJECT
public:
    EditNoteNameDialog(const QString &title, const QString &confirmText, const QString &cancelText,
                       const QString &initialName, std::function<void(const QString &)> onConfirm,
                       QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    void confirm();
    void cancel();

    // The dialog's height for the room left between its insets: within 180 to 304 units.
    static double heightFor(double room);

    static EditNoteNameDialog *show(QWidget *context, const QString &title, const QString &initialName,
                                    std::function<void(const QString &)> onConfirm);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_field;
    std::function<void(const QString &)> m_onConfirm;
};

class DeleteNoteConfirmDialog : public QWidget {
    Q_OBJECT
public:
    DeleteNoteConfirmDialog(const QString &confirmText, const QString &cancelText, QWidget *content,
                            std::function<void()> onConfirm, QWidget *parent = nullptr);

    void confirm();
    void cancel();

    static DeleteNoteConfirmDialog *show(QWidget *context, qint64 wordCount, std::function<void()> onConfirm);
    // "该单词本已收藏" + count + "个单词 确认需要删除？"
    static QString question(qint64 wordCount);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySizes();

    std::function<void()> m_onConfirm;
    QSpacerItem *m_gap = nullptr;
};

} // namespace notebook
