/*
 * Shows a step's title with the current word and, below it, the word's meanings, all centred. The
 * constructor builds two labels and fills them through rebuild(), which then runs again for each
 * change of detailState. Without a controller or a loaded word the labels keep the title alone.
 */
#include "page/word/word_detail/widget/StepPlaceholderView.h"

#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

StepPlaceholderView::StepPlaceholderView(StepType type, qint64 firstWordsBasicId, QWidget *parent)
    : QWidget(parent), m_type(type), m_firstWordsBasicId(firstWordsBasicId)
{
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    m_word = new QLabel;
    m_word->setAlignment(Qt::AlignCenter);
    m_word->setFont(style::englishFont(SizeExtension::dr(36, 28), QFont::Bold));
    m_word->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextDark.name()));
    layout->addWidget(m_word);
    m_meaning = new QLabel;
    m_meaning->setAlignment(Qt::AlignCenter);
    m_meaning->setWordWrap(true);
    m_meaning->setFont(style::font(SizeExtension::dr(16, 15)));
    m_meaning->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextGrey.name()));
    layout->addWidget(m_meaning);
    layout->addStretch();
    rebuild();
    if (WordDetailController *details = WordDetailController::to())
        details->detailState.watch(this, [this]() { rebuild(); });
}

void StepPlaceholderView::rebuild()
{
    WordDetailController *details = WordDetailController::to();
    // The conditional yields a temporary optional, and the const reference keeps it alive to the
    // end of the function.
    const auto &bean = details ? details->detailState.value().bean : std::nullopt;
    // For spell and write the word gives way to "**", even before a word is loaded; its meanings
    // below stay readable.
    const bool hidden = m_type == StepType::spell || m_type == StepType::write;
    const QString word = bean ? bean->wordName.value_or(QString()) : QString();
    m_word->setText(titleOf(m_type) + QStringLiteral("  ") + (hidden ? QStringLiteral("**") : word));
    m_meaning->setText(bean ? bean->wordBookTranslateList.join(QStringLiteral("；")) : QString());
}

QString StepPlaceholderView::shownText() const
{
    return m_word->text();
}

} // namespace wordstudy
