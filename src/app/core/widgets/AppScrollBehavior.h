#pragma once

class QAbstractScrollArea;

namespace core {

// Lists scroll by dragging with the mouse too, as they do with touch, pen and trackpad.
class AppScrollBehavior {
public:
    static void apply(QAbstractScrollArea *area);
};

} // namespace core
