// Content-bean tests (see the .cpp).
#pragma once

#include <QObject>

// Declared apart from its definitions: the JSON fixtures there are raw strings, which moc does
// not read reliably.
class TextbookBeansTest : public QObject
{
    Q_OBJECT

private slots:
    void currentTextbookRoundTrip();
    void gradesRoundTrip();
    void versionsRoundTrip();
    void textbooksOfVersionRoundTrip();
    void choiceEdgeCases_data();
    void choiceEdgeCases();
    void textbookWithAllKeysNull();
    void units_data();
    void units();
    void unitInfoMustBeAnObject();
    void sentenceLines_data();
    void sentenceLines();
    void sentenceFields();
    void words_data();
    void words();
    void pageList_data();
    void pageList();
    void pageFields();
};
