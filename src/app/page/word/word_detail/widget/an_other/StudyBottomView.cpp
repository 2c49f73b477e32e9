/*
 * Gives the footer a height measured once, at construction, and lets it take the full width
 * offered.
 */
#include "page/word/word_detail/widget/an_other/StudyBottomView.h"

#include "core/extension/SizeExtension.h"

namespace wordstudy {

StudyBottomView::StudyBottomView(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(int(core::SizeExtension::dh(12, 16)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace wordstudy
