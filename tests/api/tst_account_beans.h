#pragma once

#include <QObject>

// The account, notebook, book-list, video-course and word-plan beans: edge cases that differ
// from the common bean rules, and a full round trip per bean file.
class AccountBeansTest : public QObject {
    Q_OBJECT
private slots:
    void edgeCases_data();
    void edgeCases();
    void roundTrip_data();
    void roundTrip();
};
