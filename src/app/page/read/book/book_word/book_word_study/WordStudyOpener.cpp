#include "WordStudyOpener.h"

// The page's header names its parts without defining them.
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"
#include "widget/AssetIconView.h"

namespace reader {

core::Future<QVariant> openWordStudy(QWidget *context, qint64 wordsBasicId, const QString &wordName)
{
    return wordstudy::WordDetailPage::push(
        context, wordstudy::WordDetailParam::bookPageOneWord(QStringLiteral("单词详情"), wordsBasicId, wordName));
}

} // namespace reader
