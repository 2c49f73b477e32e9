#pragma once

// The article tabs' pager: the shared horizontal pager with the article pages' 300 ms slide.

#include "widget/HorizontalPager.h"

namespace article {

class ArticleTabPager : public core::HorizontalPager {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 300;

    explicit ArticleTabPager(QWidget *parent = nullptr) : core::HorizontalPager(parent) { setSlideDuration(kAnimationMs); }
};

} // namespace article
