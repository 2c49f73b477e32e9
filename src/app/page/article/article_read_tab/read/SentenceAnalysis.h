#pragma once

// Opens the AI tutor's analysis of one sentence of the article.

#include "common/repository/model/SwBookReadDetail.h"
#include "page/spoken_ai/chat_details/AiChatPageArguments.h"

#include <optional>

namespace article {

// The chat page's arguments for the analysis of `sentence`: its English text, its id (-1 when
// absent), its Chinese text and the screen's extra parameter.
spoken::AiChatPageArguments sentenceAnalysisArguments(const model::sw_book_read_detail::SenList &sentence,
                                                      const std::optional<QString> &extraParam);
void openSentenceAnalysisChat(const model::sw_book_read_detail::SenList &sentence,
                              const std::optional<QString> &extraParam);

} // namespace article
