/*
 * Pushes the word detail page in its one-word book form, titled "单词详情", and returns the future of
 * that push.
 */
#include "WordStudyOpener.h"

#include "page/word/word_detail/WordDetailPage.h"

namespace reader {

core::Future<QVariant> openWordStudy(QWidget *context, qint64 wordsBasicId, const QString &wordName)
{
    return wordstudy::WordDetailPage::push(
        context, wordstudy::WordDetailParam::bookPageOneWord(QStringLiteral("单词详情"), wordsBasicId, wordName));
}

} // namespace reader
