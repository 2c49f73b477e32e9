/*
 * Builds a sideways scrolling row of pill buttons and keeps their sizes and colours in step with
 * the window and the selected type. A click is only reported to the owner's callback; the
 * highlight moves when the owner calls setSelectedType. A window change runs applySizes, which
 * ends in restyle, the one place where the pills' style sheets are written.
 */
#include "page/bookshelf/BookshelfSourceTabBar.h"

#include "core/device/ScreenAdaptation.h"
#include "core/extension/SizeExtension.h"

#include "core/widgets/ClearScrollBackground.h"
#include "core/widgets/EdgeFade.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>

namespace bookshelf {

using core::SizeExtension;

BookshelfSourceTabBar::BookshelfSourceTabBar(QString sourceKey, int selectedType,
                                             std::function<void(int)> onTypeChanged, QWidget *parent)
    : QWidget(parent), m_key(std::move(sourceKey)), m_selected(selectedType), m_onTypeChanged(std::move(onTypeChanged))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A strip dragged sideways fades out where it cuts its items.
    core::EdgeFade::install(scroll);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    core::clearScrollBackground(scroll);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_row = layout;
    for (const auto &[label, type] : pillsFor(m_key)) {
        auto *button = new QPushButton(label, row);
        button->setCursor(Qt::PointingHandCursor);
        // The type is copied into the lambda, since the list that the loop runs over is gone by
        // the time of a click.
        connect(button, &QPushButton::clicked, this, [this, type = type] {
            if (m_onTypeChanged)
                m_onTypeChanged(type);
        });
        layout->addWidget(button);
        m_pills.emplace_back(type, button);
    }
    // Takes up the spare width, so the pills stay together at the left.
    layout->addStretch(1);
    scroll->setWidget(row);
    m_scroll = scroll;
    outer->addWidget(scroll);
    // Uses the row, the scroll area and the pills, so it runs after they are set.
    applySizes();
    // The pills take the sizes of the window's layout, also after it turns.
    connect(&core::ScreenAdaptation::instance(), &core::ScreenAdaptation::changed, this,
            &BookshelfSourceTabBar::applySizes);
}

void BookshelfSourceTabBar::applySizes()
{
    m_row->setSpacing(qRound(SizeExtension::r(12)));
    for (const auto &[type, button] : m_pills)
        button->setFixedSize(qRound(SizeExtension::dw(80, 72)), qRound(SizeExtension::r(36)));
    m_scroll->setFixedHeight(qRound(SizeExtension::r(36)));
    // Corner radius and font size are written into the style sheets as numbers, so a new scale
    // needs new sheets.
    restyle();
}

std::vector<std::pair<QString, int>> BookshelfSourceTabBar::pillsFor(const QString &sourceKey)
{
    if (sourceKey == kRecentlyReadKey)
        return {{QStringLiteral("时文"), kSourceArticles}, {QStringLiteral("书籍"), kSourceBooks}};
    // The order matches the pages of UserCollectBookPage: phrases 0, sentences 1, articles 2,
    // books 3.
    return {{QStringLiteral("短语"), kSourcePhrases},
            {QStringLiteral("句型"), kSourceSentences},
            {QStringLiteral("时文"), kSourceArticles},
            {QStringLiteral("书籍"), kSourceBooks}};
}

// Does not call the callback, so an owner can call this from inside it without a loop.
void BookshelfSourceTabBar::setSelectedType(int type)
{
    if (m_selected == type)
        return;
    m_selected = type;
    restyle();
}

QPushButton *BookshelfSourceTabBar::pill(int type) const
{
    for (const auto &[t, button] : m_pills)
        if (t == type)
            return button;
    // Reached for a type the key has no pill for, such as kSourcePhrases under kRecentlyReadKey.
    return nullptr;
}

void BookshelfSourceTabBar::restyle()
{
    const int radius = qRound(SizeExtension::r(12));
    const int font = qRound(SizeExtension::fs(16));
    for (const auto &[type, button] : m_pills) {
        // A selected type without a pill leaves the whole row in the plain look.
        const bool selected = type == m_selected;
        button->setStyleSheet(
            selected ? QStringLiteral("QPushButton { border: none; border-radius: %1px; font-size: %2px; font-weight: 500;"
                                      " color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                      " stop:0 #18BDFF, stop:1 #059FFF); }")
                           .arg(radius)
                           .arg(font)
                     : QStringLiteral("QPushButton { border: none; border-radius: %1px; font-size: %2px; font-weight: 400;"
                                      " color: #191D31; background: rgba(27, 136, 238, 41); }")
                           .arg(radius)
                           .arg(font));
    }
}

} // namespace bookshelf
