#pragma once

// The read-after list of a chapter's sentences with their kept scores.

#include "FollowReadController.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "core/async/Future.h"
#include "core/base/BaseView.h"
#include "widget/PositionedList.h"

#include <QFont>
#include <QPainter>
#include <QPointer>
#include <QTextDocument>
#include <QVariant>

#include <memory>
#include <optional>

namespace reader {

// The card of one sentence: scored words in their colours, the score corner; the current card
// also shows the translation, the three controls and the delete corner.
class ReadAndRecordCell : public QWidget {
    Q_OBJECT
public:
    ReadAndRecordCell(FollowReadController *controller, int index, QWidget *parent = nullptr);
    bool isCurrent() const;
    QString shownText() const;
    QColor scoreCornerColour() const;
    bool hasScoreCorner() const;
    bool hasDeleteCorner() const;
    void tapDelete();
    void tapRecord();
    void tapStandard();
    void tapOwnVoice();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const ScoreResultEntity *entity() const;
    int draw(QPainter *painter, int width, int height);
    void showMovingMark(const QString &assetPath, const QRect &box);

    // A text document kept laid out for the last html, font and width it was asked for.
    class LaidOutText {
    public:
        QTextDocument &at(const QString &html, const QFont &font, double width);

    private:
        std::unique_ptr<QTextDocument> m_document;
        QString m_html;
        QFont m_font;
        double m_width = -1;
    };
    LaidOutText m_english;
    LaidOutText m_chinese;
    QPointer<FollowReadController> m_controller;
    QPointer<QWidget> m_movingMark;
    int m_index;
    QRect m_deleteRect;
};

class FollowReadPage : public core::BaseState<FollowReadController> {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;

    FollowReadPage(qint64 bookId, std::optional<QString> bookName, CatalogueDetailData chapter, qint64 catalogueId,
                   int initialIndex, QWidget *parent = nullptr);

    // Pushes the page; settles when it has closed.
    static core::Future<QVariant> push(QWidget *context, qint64 bookId, std::optional<QString> bookName,
                                       const CatalogueDetailData &chapter, qint64 catalogueId, int initialIndex);

    qint64 catalogueId() const { return m_catalogueId; }
    int initialIndex() const { return m_initialIndex; }
    core::PositionedList *list() const { return m_list; }
    ReadAndRecordCell *cell(int index) const;

    bool showAppBar() const override { return false; }
    QWidget *buildAppBar() override;
    QWidget *buildWidget() override;
    core::PageDecoration pageDecoration() const override;

private:
    qint64 m_catalogueId;
    int m_initialIndex;
    QPointer<core::PositionedList> m_list;
};

} // namespace reader
