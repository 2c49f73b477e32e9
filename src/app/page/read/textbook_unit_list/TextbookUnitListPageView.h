#pragma once

// "课内学习": the chosen textbook at the top and the units of the textbook below it, with
// "免责声明" in the app bar, over the unit list's background picture.

#include "core/base/BaseView.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageController.h"

namespace textbook {

inline const QString kUnitListTitle = QStringLiteral("课内学习");
inline const QString kDisclaimerTitle = QStringLiteral("免责声明");
inline const QString kNoUnitsText = QStringLiteral("暂无单元");

class TextbookUnitListPageView : public core::BaseView<TextbookUnitListPageController> {
    Q_OBJECT
public:
    explicit TextbookUnitListPageView(QWidget *parent = nullptr);

    QString pageTitle() const override { return kUnitListTitle; }
    QList<QWidget *> appBarActions() override;
    QString backgroundImageUrl() const override;
    std::optional<Qt::AspectRatioMode> backgroundImageFit() const override { return Qt::KeepAspectRatioByExpanding; }
    QWidget *buildWidget() override;

    // The app bar's "免责声明" button (for tests).
    QWidget *disclaimerButton() const { return m_disclaimerButton; }

private:
    QWidget *m_disclaimerButton = nullptr;
};

// The header and the unit rows; rebuilt whenever the home textbook or the units change.
class TextbookUnitListContent : public QWidget {
    Q_OBJECT
public:
    explicit TextbookUnitListContent(TextbookUnitListPageController *controller, QWidget *parent = nullptr);

    // The unit rows on screen, in order (for tests).
    QList<QWidget *> unitRows() const { return m_rows; }
    QWidget *header() const { return m_header; }

private:
    void rebuild();
    QWidget *buildHeader();
    QWidget *buildUnitList();

    TextbookUnitListPageController *m_controller;
    QWidget *m_header = nullptr;
    QWidget *m_list = nullptr;
    QList<QWidget *> m_rows;
};

} // namespace textbook
