#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The real preference service on a throw-away file, with the application's kept copy of the
// preferences forgotten, as at the start of a run. `restart` forgets it again, like the next
// run of the program reading the same file.
class PreferenceFixture {
public:
    PreferenceFixture();
    ~PreferenceFixture();

    QString filePath() const;
    QString fileText() const;
    void restart();

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
