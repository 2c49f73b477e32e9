#include "widget/SeeThroughScroll.h"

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
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    if (QWidget *content = scroll->widget())
        content->setAutoFillBackground(false);
}

} // namespace core
