#pragma once

#include "FakeHttpServer.h"
#include "PreferenceFixture.h"

#include "common/http/PipelineServices.h"

#include <QObject>

#include <memory>
#include <optional>

// Every endpoint routine against a loopback API server: what it sends (method, path, query,
// signature, body) and what it makes of a canned answer; and the routines' own special cases.
class ApiRoutinesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void routines_data();
    void routines();
    void noDubbingYetIsAnEmptyDubbing_data();
    void noDubbingYetIsAnEmptyDubbing();
    void unsignedRoutineStillCarriesTheUser();
    void pathAndQueryValuesArePercentEncoded();
    void tappedWordGivesUpAfterFiveSeconds();
    void apiRequestsShareTheOneClient();
    void speechTokenWaitsForALoggedInLearner();
    void pageControllersLoadThroughTheirApi();

private:
    std::unique_ptr<testsupport::FakeHttpServer> m_server;
    std::unique_ptr<testsupport::PreferenceFixture> m_prefs;
    std::optional<net::StoredUser> m_user;
    QStringList m_toasts;
};
