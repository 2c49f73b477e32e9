#pragma once

// QPdfView paints the area round its pages with its palette's Dark role (a grey), and no style
// sheet reaches that painting; a view laid on a page's own colours shows them there instead.

#include <QPalette>
#include <QPdfView>

namespace core {

inline void showBehindPages(QPdfView *view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Dark, Qt::transparent);
    view->setPalette(palette);
    view->viewport()->setAutoFillBackground(false);
}

} // namespace core
