#pragma once

// The world of the word-plan tests: the notebook tests' world (loopback API server, a root
// navigator that knows every named route, a logged-in learner, the toasts shown) with the login
// check answered by the test, plus plan words and plan answers.

#include "../notebook/NotebookTestSupport.h"

#include "widget/dialog/PlatformDialog.h"

namespace plantest {

using notetest::FakeReply;
using notetest::Json;
using notetest::kLandscape;
using notetest::kPortrait;

class World : public notetest::World {
public:
    World()
    {
        core::PlatformDialog::setLoginProbe([this]() { return loggedIn; });
    }
    ~World() { core::PlatformDialog::setLoginProbe({}); }

    bool loggedIn = true;
};

// One plan word; `extra` adds fields such as studyStatus or reviewed.
inline Json planWord(int id, const Json &extra = Json::object())
{
    Json word{{"wordName", QStringLiteral("word%1").arg(id).toStdString()},
              {"wordSymbolEn", "wɜːd"},
              {"wordVoiceEn", QStringLiteral("https://voice.test/%1.mp3").arg(id).toStdString()},
              {"wordTranslateList", Json::array({"n. 单词", "v. 措辞"})},
              {"wordsBasicId", id}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        word[it.key()] = it.value();
    return word;
}

// Words `first` .. `first + count - 1`.
inline Json planWords(int first, int count, const Json &extra = Json::object())
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(planWord(first + i, extra));
    return list;
}

// The page of `total` words that `pageNo` holds, 16 to a page (an empty list past the end).
inline Json pageOf(int total, int pageNo, int firstId = 1)
{
    const int first = (pageNo - 1) * 16;
    const int count = std::max(0, std::min(16, total - first));
    return planWords(firstId + first, count);
}

} // namespace plantest
