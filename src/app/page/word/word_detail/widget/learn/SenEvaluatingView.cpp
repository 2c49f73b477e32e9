#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"

#include "core/extension/SizeExtension.h"
#include "page/word/word_detail/widget/an_other/WordStudyStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wordstudy {

using core::SizeExtension;

SenEvaluatingView::SenEvaluatingView(const QString &sentence, const QString &chinese, const QString &voiceUrl,
                                     QWidget *parent)
    : QWidget(parent), m_sentence(sentence), m_voiceUrl(voiceUrl)
{
    auto *layout = new QVBoxLayout(this);
    const int side = int(SizeExtension::dw(32, 20));
    layout->setContentsMargins(side, int(SizeExtension::dh(24, 20)), side, int(SizeExtension::dh(24, 20)));
    auto *english = new QLabel(sentence);
    english->setWordWrap(true);
    english->setFont(style::englishFont(SizeExtension::dr(20, 17), QFont::Medium));
    english->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextDark.name()));
    layout->addWidget(english);
    auto *translation = new QLabel(chinese);
    translation->setWordWrap(true);
    translation->setFont(style::font(SizeExtension::dr(15, 14)));
    translation->setStyleSheet(QStringLiteral("color: %1;").arg(style::kTextGrey.name()));
    layout->addWidget(translation);
    layout->addStretch();
}

} // namespace wordstudy
