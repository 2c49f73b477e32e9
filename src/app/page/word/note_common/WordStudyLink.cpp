/*
 * Sends every request to open word study through one replaceable function, which by default pushes
 * a WordDetailPage for a self word.
 */
#include "page/word/note_common/WordStudyLink.h"

#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/bean/WordDetailParam.h"

namespace notebook {

namespace {

core::Future<QVariant> defaultOpen(QWidget *context, const QString &title, const net::SelfWordDetailParams &params)
{
    return wordstudy::WordDetailPage::push(context, wordstudy::WordDetailParam::selfWord(title, params));
}

WordStudyOpener &opener()
{
    static WordStudyOpener current = defaultOpen;
    return current;
}

} // namespace

core::Future<QVariant> openSelfWordStudy(QWidget *context, const QString &title, const net::SelfWordDetailParams &params)
{
    return opener()(context, title, params);
}

void setSelfWordStudyOpener(WordStudyOpener value)
{
    // Calling an empty std::function throws, so an empty value is swapped for defaultOpen here and
    // opener() stays callable.
    opener() = value ? std::move(value) : WordStudyOpener(defaultOpen);
}

} // namespace notebook
