#pragma once

// The "all categories" icon of a list page and the bottom sheet it opens: every category as
// a chip, the selected one highlighted; choosing one reports its index and closes the sheet.

#include "widget/AssetIconView.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace core {

struct CategoriesKind {
    QString name;
};

class CategoryChip : public QWidget {
    Q_OBJECT
public:
    CategoryChip(const QString &name, bool selected, QWidget *parent = nullptr);
    QString name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    bool m_selected;
    QFont m_font;
};

// The sheet's content: the header with title and close icon, then the chips.
class CategorySheet : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("全部分类");

    CategorySheet(const QList<CategoriesKind> &categories, int selectedIndex,
                  std::function<void(int)> onSelected, QWidget *parent = nullptr);

    QList<CategoryChip *> chips() const { return m_chips; }
    AssetIconButton *closeIcon() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CategoryChip *> m_chips;
    AssetIconButton *m_close;
};

class ShowAllCategoriesButton : public AssetIconButton {
    Q_OBJECT
public:
    ShowAllCategoriesButton(QList<CategoriesKind> categories, std::function<void(int)> onSelected,
                            int selectedIndex, QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; returns the sheet's content.
    static CategorySheet *openSheet(QWidget *context, const QList<CategoriesKind> &categories, int selectedIndex,
                                    std::function<void(int)> onSelected);

private:
    QList<CategoriesKind> m_categories;
    std::function<void(int)> m_onSelected;
    int m_selectedIndex;
};

} // namespace core
