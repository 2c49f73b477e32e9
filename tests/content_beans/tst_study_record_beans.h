// Content-bean tests (see the .cpp).
#pragma once

#include <QObject>

// Declared apart from its definitions: the JSON fixtures there are raw strings, which moc does
// not read reliably.
class StudyRecordBeansTest : public QObject
{
    Q_OBJECT

private slots:
    void figuresRoundTrip();
    void articleRecordRoundTrip();
    void edgeCases_data();
    void edgeCases();
};
