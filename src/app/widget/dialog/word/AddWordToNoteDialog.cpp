#include "AddWordToNoteDialog.h"

#include "WordDialogParts.h"
#include "common/interaction/AddWordToNoteController.h"
#include "common/navigation/Navigator.h"
#include "core/extension/SizeExtension.h"
#include "widget/AssetPainter.h"
#include "widget/dialog/DialogRoute.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace interaction {

namespace {

using core::SizeExtension;

const QString kSheetTitle = QStringLiteral("加入生词本");
const QString kCollectedMark = QStringLiteral("已加入");
const QColor kTitleText(0x1D, 0x1D, 0x1F);
const QColor kMarkBlue(0x05, 0x9F, 0xFF);
const QColor kRowBackground(0xF5, 0xF5, 0xF7);

int px(double value) { return qRound(value); }

class NotebookRow : public QWidget {
public:
    NotebookRow(QString name, bool collected, std::function<void()> onTap)
        : m_name(std::move(name)), m_collected(collected), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(px(SizeExtension::dh(48, 44)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        core::fillRoundedRect(painter, QRectF(rect()), kRowBackground, 10);
        const QRectF text = QRectF(rect()).adjusted(SizeExtension::dw(16, 14), 0, -SizeExtension::dw(16, 14), 0);
        painter.setFont(core::widgetFont(SizeExtension::dr(16, 15)));
        painter.setPen(kTitleText);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, m_name);
        if (m_collected) {
            painter.setPen(kMarkBlue);
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignRight, kCollectedMark);
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QString m_name;
    bool m_collected;
    std::function<void()> m_onTap;
};

} // namespace

AddWordToNoteDialog::AddWordToNoteDialog(qint64 wordsBasicId, QString wordName, OnResult onResult, QWidget *parent)
    : QWidget(parent), m_controller(new AddWordToNoteController(wordsBasicId, std::move(wordName), this)),
      m_onResult(std::move(onResult)), m_list(new QVBoxLayout(this))
{
    const int inset = px(SizeExtension::dw(20, 16));
    m_list->setContentsMargins(inset, inset, inset, inset);
    m_list->setSpacing(px(SizeExtension::dh(10, 8)));
    auto *title = new QLabel(kSheetTitle);
    title->setFont(core::widgetFont(SizeExtension::dr(18, 16), QFont::DemiBold));
    m_list->addWidget(title);
    m_list->addStretch();
    connect(m_controller, &AddWordToNoteController::loaded, this, [this]() { showNotebooks(); });
    m_controller->load().onFailed(this, [](const core::Failure &) {});
}

void AddWordToNoteDialog::showNotebooks()
{
    const auto &books = m_controller->notebooks();
    for (int i = 0; i < int(books.size()); ++i) {
        auto *row = new NotebookRow(books[size_t(i)].bookName.value_or(QString()),
                                    books[size_t(i)].hasWord.value_or(false), [this, i]() { choose(i); });
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
}

void AddWordToNoteDialog::choose(int index)
{
    if (m_busy)
        return;
    m_busy = true;
    m_controller->toggle(index).subscribe(
        this,
        [this](bool stillCollected) {
            const OnResult onResult = m_onResult;
            core::closeDialog(this);
            if (onResult)
                onResult(stillCollected);
        },
        [this](const core::Failure &) { m_busy = false; });
}

void AddWordToNoteDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double radius = SizeExtension::dr(20, 16);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
}

AddWordToNoteDialog *AddWordToNoteDialog::show(QWidget *context, qint64 wordsBasicId, const QString &wordName,
                                                 OnResult onResult)
{
    core::Navigator *navigator = core::Navigator::rootOf(context);
    if (!navigator)
        return nullptr;
    auto *sheet = new AddWordToNoteDialog(wordsBasicId, wordName, std::move(onResult));
    QPointer<AddWordToNoteDialog> guard(sheet);
    const auto height = [guard](int width) {
        return guard ? std::max(guard->layout()->totalHeightForWidth(width), guard->sizeHint().height()) : 0;
    };
    QPointer<QWidget> view(new WordDialogBarrier(sheet, WordFrame{true, {}, 0, 0}, height));
    navigator->push(new core::Route(core::RouteType::modalBottomSheet, core::RouteSettings{},
                                    [view](core::Route *) -> QWidget * { return view; }));
    return sheet;
}

} // namespace interaction
