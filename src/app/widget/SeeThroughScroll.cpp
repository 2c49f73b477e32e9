#include "widget/SeeThroughScroll.h"

#include <QScrollArea>

namespace core {

void setSeeThroughContent(QScrollArea *scroll, QWidget *content)
{
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAttribute(Qt::WA_TranslucentBackground, false);
    content->setAttribute(Qt::WA_NoSystemBackground, false);
    content->setAutoFillBackground(false);
}

} // namespace core
