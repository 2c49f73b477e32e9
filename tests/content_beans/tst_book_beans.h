// Content-bean tests (see the .cpp).
#pragma once

#include <QObject>

// Declared apart from its definitions: the JSON fixtures there are raw strings, which moc does
// not read reliably.
class BookBeansTest : public QObject
{
    Q_OBJECT

private slots:
    void bookRoundTrip();
    void chapterRoundTrip();
    void chapterWordsRoundTrip();
    void chapterEdgeCases_data();
    void chapterEdgeCases();
    void bookEdgeCases_data();
    void bookEdgeCases();
    void chapterWordEdgeCases_data();
    void chapterWordEdgeCases();
    void pageSetsNotebookStatusAfterAdding();
    void mediaImages_data();
    void mediaImages();
};
