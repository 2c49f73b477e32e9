/*
 * Packs one sentence of the article into the arguments of the AI chat page and opens that page
 * with them. Packing is a function of its own, so the arguments can be had without opening a page.
 */
#include "page/article/article_read_tab/read/SentenceAnalysis.h"

#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"

#include <QWidget>

namespace article {

spoken::AiChatPageArguments sentenceAnalysisArguments(const model::sw_book_read_detail::SenList &sentence,
                                                      const std::optional<QString> &extraParam)
{
    spoken::AiChatPageArguments arguments;
    arguments.contentType = spoken::AiContentType::analysis;
    // An absent text turns into an empty one, and likewise for the translation below.
    arguments.text = sentence.sentenceEn.value_or(QString());
    arguments.sentenceId = sentence.sentenceId.value_or(-1);
    arguments.translation = sentence.sentenceCn.value_or(QString());
    arguments.extraParam = extraParam;
    return arguments;
}

void openSentenceAnalysisChat(const model::sw_book_read_detail::SenList &sentence, const std::optional<QString> &extraParam)
{
    spoken::ChatDetailsRoute::toPage(sentenceAnalysisArguments(sentence, extraParam));
}

} // namespace article
