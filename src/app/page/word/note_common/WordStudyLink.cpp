#include "page/word/note_common/WordStudyLink.h"

// The page's header names its parts' types; their definitions come first.
#include "page/word/load_data_view/LoadDataView.h"
#include "page/word/word_detail/widget/WordStudyParts.h"
#include "page/word/word_detail/widget/top_right_config_view/TopRightConfigView.h"
#include "widget/AssetIconView.h"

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
    opener() = value ? std::move(value) : WordStudyOpener(defaultOpen);
}

} // namespace notebook
