/*
 * Puts content into a scroll area, takes two background attributes off it and has the area's
 * background cleared once the content is in place.
 */
#include "widget/SeeThroughScroll.h"

#include "core/widgets/ClearScrollBackground.h"

#include <QScrollArea>

namespace core {

void setSeeThroughContent(QScrollArea *scroll, QWidget *content)
{
    scroll->setWidget(content);
    content->setAttribute(Qt::WA_TranslucentBackground, false);
    content->setAttribute(Qt::WA_NoSystemBackground, false);
    letContentShowThrough(scroll);
}

void letContentShowThrough(QScrollArea *scroll)
{
    core::clearScrollBackground(scroll);
}

} // namespace core
