#pragma once

// The empty footer that the read, practice, spell and write steps put at their bottom; it
// keeps its place when the step's content is short.

#include <QWidget>

namespace wordstudy {

class StudyBottomView : public QWidget {
    Q_OBJECT
public:
    explicit StudyBottomView(QWidget *parent = nullptr);
};

} // namespace wordstudy
