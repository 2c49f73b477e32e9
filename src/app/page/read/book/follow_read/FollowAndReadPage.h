#pragma once

// Filled in when the book practice pages arrive.

#include "common/repository/model/CatalogueDetailData.h"
#include "core/base/PlaceholderPages.h"

#include <vector>

namespace reader {

// Follow-and-read of a chapter, starting at a sentence.
class FollowAndReadPage : public core::PlaceholderWidget {
    Q_OBJECT
public:
    using CatalogueDetailData = model::catalogue_detail_data::CatalogueDetailData;
    using SentenceDtoList = model::catalogue_detail_data::SentenceDtoList;

    FollowAndReadPage(CatalogueDetailData chapter, std::vector<SentenceDtoList> sentences, int startIndex,
                      QWidget *parent = nullptr)
        : PlaceholderWidget(QStringLiteral("逐句精读"), parent), m_chapter(std::move(chapter)),
          m_sentences(std::move(sentences)), m_startIndex(startIndex)
    {
    }

    int startIndex() const { return m_startIndex; }
    const std::vector<SentenceDtoList> &sentences() const { return m_sentences; }

private:
    CatalogueDetailData m_chapter;
    std::vector<SentenceDtoList> m_sentences;
    int m_startIndex;
};

} // namespace reader
