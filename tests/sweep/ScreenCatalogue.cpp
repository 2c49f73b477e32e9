/*
 * Holds the list of screens a sweep can visit, with a function for each that opens the screen and
 * reports whether it came up. Openers navigate by route name or push a widget over the tab page,
 * then poll with the event loop running until the wanted widget shows or the shared timeout
 * passes. Some entries add a second function that starts activity, such as a recording, on the
 * opened screen. A last pass over the finished list sets further fields by entry name, so names
 * carry meaning. Lookup goes through the list, which is built once on first use.
 */
#include "ScreenCatalogue.h"

#include "FixtureContent.h"
#include "WholeProgramSupport.h"

#include "MainWindow.h"

#include "common/local/LocalStorage.h"
#include "common/navigation/Navigator.h"
#include "common/navigation/Route.h"
#include "common/navigation/RouteUtils.h"
#include "common/repository/model/CatalogueDetailData.h"
#include "common/repository/model/SwBookReadDetail.h"
#include "common/repository/model/TextbookBookUnitInfo.h"
#include "page/article/article_index/ArticleIndexRoute.h"
#include "page/article/article_read_tab/ArticleReadPreference.h"
#include "page/article/article_read_tab/ArticleReadTabRoute.h"
#include "page/article/article_read_tab/article_listen/ArticleListenPage.h"
#include "page/article/article_read_tab/article_listen/DubbingController.h"
#include "page/article/article_read_tab/article_listen/DubbingViews.h"
#include "page/article/article_read_tab/article_listen/FollowReadController.h"
#include "page/article/article_read_tab/article_listen/ArticleFollowReadView.h"
#include "page/article/article_read_tab/pdf/PreviewPdfPage.h"
#include "page/article/article_read_tab/practice/OriginalTextSheet.h"
#include "page/article/article_read_tab/practice/PracticeFinishPage.h"
#include "page/article/article_search/ArticleSearchPage.h"
#include "page/article/classify/ClassifyRoute.h"
#include "page/article/daily_update/DailyUpdateRoute.h"
#include "page/article/past_exam_classify/PastExamClassifyRoute.h"
#include "page/article/study_record/StudyRecordRoute.h"
#include "page/article/study_record/dubbing_detail/DubbingDetailRoute.h"
#include "page/article/study_record/error_record/ErrorRecordRoute.h"
#include "page/bookshelf/BookShelfPage.h"
#include "page/bookshelf/BookShelfWordWidget.h"
#include "page/bookshelf/UserCollectBookPage.h"
#include "page/bookshelf/course/CoursePlayerPages.h"
#include "page/bookshelf/course/PurchasedBookPage.h"
#include "page/learn/LearnPage.h"
#include "page/login/LoginPage.h"
#include "page/login/grade_level/GradeLevelPage.h"
#include "page/read/article_list/ArticleListPage.h"
#include "page/read/book/BookContentPage.h"
#include "page/read/book/book_word/book_word_study/BookWordStudyPage.h"
#include "page/read/book/exercise_page/ExercisePage.h"
#include "page/read/book/exercise_page/helpers/BookPracticeSettingsController.h"
#include "page/read/book/exercise_page/widgets/ReadingSettingsBottomSheet.h"
#include "page/read/book/follow_read/FollowAndReadPage.h"
#include "page/read/book/follow_read/FollowReadPage.h"
#include "page/read/book/info/BookInfoPage.h"
#include "page/read/book/info/BookInfoRoute.h"
#include "page/read/book/pdf_viewer/PdfViewerView.h"
#include "page/read/search/SearchPage.h"
#include "page/read/textbook_reading/TextbookReadingPageRoute.h"
#include "page/read/textbook_reading/textbook_reading_page/widgets/TextbookReadingSheets.h"
#include "page/read/textbook_unit_list/TextbookUnitListPageRoute.h"
#include "page/read/textbook_unit_list/TextbookWaringDialog.h"
#include "page/read/textbook_reading/textbook_reading_page/TextbookReadingPageView.h"
#include "page/read/textbook_reading/widget/SelectGradeDialog.h"
#include "page/read/textbook_reading/widget/SelectTextbookVersionDialog.h"
#include "page/read/textbook_reading/widget/TextbookBottomSheet.h"
#include "common/repository/model/TextbookGradeData.h"
#include "common/repository/model/TextbookKindByGradeData.h"
#include "common/repository/model/SwBookReadOtherDetail.h"
#include "page/word/word_study_plan/widget/WordStudyEntry.h"
#include "page/spoken_ai/chat_details/ChatDetailsRoute.h"
#include "page/spoken_ai/sentence_practice/AiModelView.h"
#include "page/spoken_ai/sentence_practice/SentenceFollowReadPage.h"
#include "page/spoken_ai/sentence_practice/SentencePracticePage.h"
#include "page/spoken_ai/spoken_ai_index/SpokenAiIndexRoute.h"
#include "page/spoken_ai/widget/AiDisclaimer.h"
#include "page/tab_page/NavigationBarWidget.h"
#include "page/tab_page/TabPage.h"
#include "page/user/account_deletion/UserLogOffPage.h"
#include "page/user/feedback/ImagePreviewDialog.h"
#include "page/user/feedback/SuggestionPage.h"
#include "page/user/feedback/SuggestionRecordPage.h"
#include "page/user/more_settings/UserMoreConfigPage.h"
#include "page/user/profile/AvatarCropDialog.h"
#include "page/word/word_detail/WordDetailPage.h"
#include "page/word/word_detail/WordDetailPageState.h"
#include "page/word/word_detail/widget/learn/LearnSenView.h"
#include "page/word/word_detail/widget/learn/LearnView.h"
#include "page/word/word_detail/widget/learn/SenEvaluatingView.h"
#include "page/bookshelf/update_plan_logic/UpdatePlanDialog.h"
#include "page/word/word_detail/widget/read/ReadButtons.h"
#include "page/word/word_detail/widget/read/ReadView.h"
#include "page/word/word_study_plan/WordsListPlanRoute.h"
#include "page/word/word_study_plan/book_list/BookListRoute.h"
#include "page/word/word_study_review/WordsListReviewRoute.h"
#include "page/word/words_add/WordsAddRoute.h"
#include "page/word/words_batch_remove/WordsBatchRemoveRoute.h"
#include "page/word/words_list_custom_notebook/WordsListCustomNotebookRoute.h"
#include "page/word/words_note_list/NoteDialogs.h"
#include "page/word/words_note_list/WordsNoteListRoute.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace sweep {

namespace {

using Json = nlohmann::ordered_json;
using testsupport::LongContentServer;

// Milliseconds one wait may take when the caller names no limit. The limit holds per wait and not
// per screen: wordStep waits up to three times in a row, so with 10000 it can take about 30
// seconds before it gives up.
int g_openMs = 10000;

// A negative `ms` stands for the shared limit, read at the moment of the call; 0 and above are
// used as given. qWaitFor processes events between polls, so timers, replies and paints go on
// meanwhile. The condition runs many times, so it must be cheap and bear repeating; false means it
// did not hold before time ran out.
bool waitFor(const std::function<bool()> &condition, int ms = -1) { return QTest::qWaitFor(condition, ms < 0 ? g_openMs : ms); }

// Asks the global key afresh on each call and keeps nothing, so the result follows the navigator
// that is current now. It can be null, and both users below test it before use.
core::Navigator *outer() { return core::RouteUtils::navigatorKey().currentState(); }

// The top route of the root navigator is `name`.
bool topIs(const QString &name)
{
    // A missing navigator or an empty stack counts as "not on top" instead of being an error,
    // which lets the test be polled while the window is still being set up.
    core::Navigator *navigator = outer();
    return navigator && navigator->topRoute() && navigator->topRoute()->name() == name;
}

// Selects a tab by its exact label and waits for its page. The position comes from the labels at
// run time, so reordering the tabs needs no change here, while rewording a label makes the entry
// fail.
bool tab(SweepApp &app, const QString &label)
{
    const int index = int(app.tabs->tabLabels().indexOf(label));
    // indexOf gives -1 for an unknown label; leaving here fails at once, without a tap on a bad
    // index or a wait for the full timeout.
    if (index < 0)
        return false;
    app.tabs->navigationBar()->tap(index);
    // The page is fetched again by index in each poll because it can still be null just after the
    // tap. Capturing `app` by reference is sound here, as the wait ends before this function
    // returns.
    return waitFor([&app, index]() {
        QWidget *page = app.tabs->navigationBar()->page(index);
        return page && page->isVisible();
    });
}

// Pushes a named route on the root navigator. True means that a route of this name is on top, not
// that its content has loaded; entries that need the content add a wait for an inner widget. The
// comparison is by name alone, so a route of the same name that was already on top would satisfy
// it as well.
bool route(const QString &name, const QVariant &arguments = {})
{
    core::Navigator *navigator = outer();
    if (!navigator)
        return false;
    navigator->pushNamed(name, arguments);
    return waitFor([name]() { return topIs(name); });
}

// Pushes `page` over the tab page and waits until it shows.
bool push(SweepApp &app, QWidget *page)
{
    // Events run during the wait and may destroy the page. The QPointer turns null in that case,
    // so the condition stays false until the timeout instead of reading a dangling pointer. It is
    // taken before the push for the same reason.
    QPointer<QWidget> shown(page);
    core::RouteUtils::push(app.tabs, page);
    return waitFor([shown]() { return shown && shown->isVisible(); });
}

// The first shown widget of `root` whose text is `text` (a label or a button).
QWidget *shownText(QWidget *root, const QString &text)
{
    // Searches the descendants at any depth, but not `root` itself. isVisible is false for a child
    // of a hidden parent, so equal text on a hidden page is passed over. The text must match in
    // full, and other kinds of widget that draw text are not looked at.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->text() == text)
            return widget;
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->text() == text)
            return widget;
    }
    return nullptr;
}

// Taps the shown text `text` under `root` once it is there.
bool tapText(QWidget *root, const QString &text)
{
    QWidget *target = nullptr;
    // The condition stores what it finds in `target`, so the tap goes to the widget seen by the
    // last, successful poll and no second search is needed.
    if (!waitFor([&]() { return (target = shownText(root, text)) != nullptr; }))
        return false;
    testsupport::tapCentre(target);
    return true;
}

// A shown widget of type T in the window or in a window of its own (a dialog, a popup).
template <typename T>
T *shownAnywhere(SweepApp &)
{
    // The app parameter is unused: the search runs over the top-level windows of the whole
    // process, since a dialog may be a window of its own outside the main one. With several
    // matches the first one met is returned. The pointer is borrowed, and null means that none
    // shows at this moment, for there is no waiting here.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // The window itself is tested before its descendants because findChildren leaves out the
        // object it is called on. dynamic_cast goes by the C++ type, so it works for a class
        // without its own Q_OBJECT and also matches subclasses.
        if (auto *found = dynamic_cast<T *>(top))
            return found;
        for (QWidget *child : top->findChildren<QWidget *>())
            if (auto *found = dynamic_cast<T *>(child); found && found->isVisible())
                return found;
    }
    return nullptr;
}

// The waiting form of the search above. It gives back only whether a match turned up; an opener
// that goes on to use the widget calls shownAnywhere again or runs its own wait that keeps the
// pointer.
template <typename T>
bool shows(SweepApp &app)
{
    return waitFor([&app]() { return shownAnywhere<T>(app) != nullptr; });
}

// Waits until a widget of the class `className` (with its namespace) shows anywhere.
bool showsClass(const char *className)
{
    // Goes by the meta-object name, so the class needs no header here. The price is that a
    // misspelt or renamed class still compiles and shows up only as a timeout. Subclasses match
    // too. Unlike shownAnywhere, it tests the descendants of each visible window but not the
    // window itself.
    return waitFor([className]() {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QWidget *child : top->findChildren<QWidget *>())
                if (child->inherits(className) && child->isVisible())
                    return true;
        }
        return false;
    });
}

// Builds a chapter of eight sentences in JSON form, for the exercise and follow-read pages. The
// media URL is taken from the server passed in, so the JSON can be made only when that server is
// at hand, which is why openers call this and not the code that builds the list.
Json chapterJson(const LongContentServer &server)
{
    Json list = Json::array();
    for (int i = 0; i < 8; ++i) {
        Json words = Json::array();
        // One entry per space-separated piece, with punctuation left attached and counted. Pieces
        // of more than six characters get inputType 1, the rest 0: "reading" (7) gives 1, while
        // "learn," (6 with its comma) gives 0. A sentence thus mixes both kinds if its words
        // differ enough in length.
        for (const QString &word : testsupport::kLongSentence.split(QLatin1Char(' ')))
            words.push_back(Json{{"words", word.toStdString()}, {"inputType", word.size() > 6 ? 1 : 0}});
        // The sentences share their text and differ in id and start: i = 0 gives id 500 at 0 ms, i
        // = 7 gives id 507 at 28000 ms. Starts must keep rising with the index for the list to
        // stay in playing order.
        list.push_back(Json{{"sentenceId", 500 + i},
                            {"startMillisecond", i * 4000},
                            {"sentenceEn", testsupport::kLongSentence.toStdString()},
                            {"sentenceCn", (testsupport::kLongMeaning + testsupport::kLongMeaning).toStdString()},
                            {"textList", words}});
    }
    return Json{{"catalogueId", 100},
                {"catalogueName", testsupport::kLongChineseTitle.toStdString()},
                {"catalogueTitle", testsupport::kLongChineseTitle.toStdString()},
                {"duration", 3600},
                {"mediaType", 1},
                {"mediaUrl", server.audioUrl().toStdString()},
                {"showWord", 1},
                {"sentenceDtoList", list}};
}

// Goes through the model's own parser instead of setting fields by hand, so the key names in
// chapterJson must be those the parser reads. Each call makes a new object, so no two pages share
// one.
model::catalogue_detail_data::CatalogueDetailData chapter(const LongContentServer &server)
{
    return model::catalogue_detail_data::CatalogueDetailData::fromJson(chapterJson(server));
}

// Shared by the custom notebook and the add-words entries. The id is passed as text, "3", as it is
// in the batch-remove entry, whereas book and plan ids elsewhere in the list are numbers.
QVariantMap notebookArguments()
{
    return {{QStringLiteral("notebookId"), QStringLiteral("3")},
            {QStringLiteral("notebookCover"), QString()},
            {QStringLiteral("notebookName"), testsupport::kLongName},
            {QStringLiteral("wordsNumber"), testsupport::kLongCount}};
}

// As the entries below use it, `tabIndex` 0 is the read tab, 1 listen, 2 practice, 3 accumulation
// and 4 PDF. Book 42 serves for all of them, so the tabs show one and the same article.
QVariantMap articleArguments(int tabIndex)
{
    return {{QStringLiteral("bookId"), 42}, {QStringLiteral("routeTabIndex"), tabIndex}};
}

// The article screen opened on its tab `tabIndex`, whose page `tabClass` is made once the
// article has loaded.
bool articleTab(int tabIndex, const char *tabClass)
{
    // The route has to be on top before the tab's widget is looked for. If the push fails, &&
    // skips the second wait, so a failure costs one timeout instead of two.
    return route(article::ArticleReadTabRoute::kName, articleArguments(tabIndex)) && showsClass(tabClass);
}

// Stores a look as the learner's choice of it leaves it in the preferences, so the screen
// opens in it.
bool storeLook(const QString &key, const QString &stored)
{
    // Saving is asynchronous, so this waits for it to settle. Callers put it before the push in an
    // && chain: a screen built earlier could read its preferences before the new value is there.
    return testsupport::waitForSettled(core::LocalStorage::save(key, stored));
}

// The article screen on its listen tab in follow-read mode, the model voice playing.
bool playFollowReadModel(SweepApp &app)
{
    // Runs after the opener of article_follow_read and finds the page again, because an opener
    // returns only a bool. If the page is not on screen there is nothing to wait for, and it fails
    // at once.
    auto *page = shownAnywhere<article::ArticleListenPage>(app);
    if (!page)
        return false;
    // Selects the mode again although the opener has done so, which makes this step independent of
    // what happened to the screen in between. The view and its controller are then waited for; the
    // line after the wait may use followRead() without a null test because the wait has just
    // established it.
    page->selectMode(1);
    if (!waitFor([page]() { return page->followRead() && page->followRead()->controller()->isReady(); }))
        return false;
    auto *controller = page->followRead()->controller();
    if (!testsupport::waitForSettled(controller->playStandardVoice()))
        return false;
    // Having settled, the play call is finished but that alone does not say that sound is running,
    // so the player's state decides the result.
    return controller->isStandardPlaying();
}

// The scene-book practice of three books with long names.
bool openSentencePractice(SweepApp &app)
{
    // Three books with ids 41, 42, 43 and scenes 3, 4, 5. The names are equal, so the ids are what
    // tells the books apart. Four entries start from this screen, three of them by tapping on to
    // another tab.
    spoken::SentencePracticeController::SceneBooks books;
    for (int i = 0; i < 3; ++i) {
        model::scene_index_list_v2::SceneBookInfo book;
        book.autoId = 41 + i;
        book.bookName = testsupport::kLongChineseTitle;
        book.sceneId = 3 + i;
        books.push_back(book);
    }
    return push(app, new spoken::SentencePracticePage(books, 0));
}

// The word study page of the long word, on `step`.
bool wordStep(SweepApp &app, wordstudy::StepType step)
{
    // Opens the page, waits for its steps, switches to the one asked for and waits for its view.
    // The page pointer stays usable between these stages because push has reported it as shown.
    auto *page = new wordstudy::WordDetailPage(wordstudy::WordDetailParam::bookPageOneWord(testsupport::kLongWord, 1, testsupport::kLongWord));
    if (!push(app, page))
        return false;
    // The list of steps is empty until the word has loaded. Without this wait the loop below would
    // find nothing to switch to.
    if (!waitFor([page]() { return !page->state()->stepList().empty(); }))
        return false;
    const auto &steps = page->state()->stepList();
    // The position of the step is looked up by type, since it depends on the loaded list. A type
    // that is missing leaves the page where it was, and the last wait then fails by timeout. The
    // loop does not stop at a match, so if a type occurred twice the later one would win.
    for (int i = 0; i < int(steps.size()); ++i)
        if (steps[std::size_t(i)].type == step)
            page->state()->changeStep(i, false);
    // Both halves matter: the state may name the step before its view has been made, and the
    // entries that use stepView right afterwards rely on getting one.
    return waitFor([page, step]() { return page->state()->currentStep() == step && page->stepView(step); });
}

// Fills the first part of an entry by position, so the order here has to follow that of
// ScreenEntry. An omitted `work` is an empty std::function, which must be tested before a call.
// `what` puts into words the state that `work` brings about. The remaining fields are set on the
// entry once it is in the list.
ScreenEntry entry(QString name, QStringList covers, std::function<bool(SweepApp &)> open,
                  std::function<bool(SweepApp &)> work = {}, QString what = {})
{
    return ScreenEntry{std::move(name), std::move(covers), std::move(open), std::move(work), std::move(what)};
}

// Builds the list without opening anything: the lambdas run later, when a caller opens an entry.
// Whatever they need from this function must therefore be captured by value, and whatever depends
// on the running app, such as URLs, is asked for inside them.
QList<ScreenEntry> makeCatalogue()
{
    QList<ScreenEntry> list;
    // The tab page and its tabs.
    list << entry(QStringLiteral("tab_read"), {QStringLiteral("TabPage"), QStringLiteral("ReadPage")},
                  [](SweepApp &app) { return tab(app, QStringLiteral("阅读")); });
    // The same view is opened as a route of its own by article_index further down, so a class may
    // be covered by more than one entry. What differs is the way in: here through the navigation
    // bar, there through the navigator.
    list << entry(QStringLiteral("tab_articles"), {QStringLiteral("ArticleIndexView")},
                  [](SweepApp &app) { return tab(app, QStringLiteral("时文")); });
    list << entry(QStringLiteral("tab_spoken"), {QStringLiteral("SpokenAiIndexView")},
                  [](SweepApp &app) { return tab(app, QStringLiteral("口语")); });
    list << entry(QStringLiteral("tab_bookshelf"), {QStringLiteral("BookShelfPage"), QStringLiteral("BookShelfLastReadTabPage")},
                  [](SweepApp &app) { return tab(app, QStringLiteral("书架")); });
    list << entry(QStringLiteral("tab_user"), {QStringLiteral("UserPage")},
                  [](SweepApp &app) { return tab(app, QStringLiteral("我的")); });

    // Reading: library, search, lists, books.
    list << entry(QStringLiteral("learn_library"), {QStringLiteral("LearnPage")},
                  [](SweepApp &app) { return push(app, new browse::LearnPage); });
    list << entry(QStringLiteral("book_search"), {QStringLiteral("SearchPage")},
                  [](SweepApp &app) { return push(app, new browse::SearchPage); });
    list << entry(QStringLiteral("article_list"), {QStringLiteral("ArticleListPage"), QStringLiteral("ArticleTabChildPage")},
                  [](SweepApp &app) {
                      // The first tab's page is made once the kinds have arrived.
                      return push(app, new browse::ArticleListPage({}, 100)) && shows<browse::ArticleTabChildPage>(app);
                  });
    // Entries opened by route leave the app parameter unnamed because the root navigator is
    // reached through its global key. The argument map must use the keys the route reads; this one
    // takes its key from the route class, while others spell it out.
    list << entry(QStringLiteral("book_info"), {QStringLiteral("BookInfoPage")}, [](SweepApp &) {
        return route(reader::BookInfoRoute::kName, QVariantMap{{reader::BookInfoRoute::kBookId, 7}});
    });
    list << entry(QStringLiteral("book_content"), {QStringLiteral("BookContentPage"), QStringLiteral("BookReadPage")},
                  [](SweepApp &app) {
                      // The reading page comes once the book's chapter has loaded.
                      auto *page = new reader::BookContentPage(7, 1);
                      // The wait below spans loading, during which the page could be destroyed,
                      // hence the guarded pointer. The search is confined to this page's
                      // descendants, where showsClass would also accept a reading page found in
                      // another window.
                      QPointer<reader::BookContentPage> shown(page);
                      return push(app, page) && waitFor([shown]() {
                                 if (!shown)
                                     return false;
                                 for (QWidget *child : shown->findChildren<QWidget *>())
                                     if (child->inherits("reader::BookReadPage") && child->isVisible())
                                         return true;
                                 return false;
                             });
                  });
    list << entry(QStringLiteral("book_word_study"), {QStringLiteral("BookWordStudyPage")},
                  [](SweepApp &app) { return push(app, new reader::BookWordStudyPage(7, 1)); });
    for (const auto &[name, type] : {std::pair{"exercise_online_dictation", reader::ExercisePageType::onlineDictation},
                                     std::pair{"exercise_word_to_space", reader::ExercisePageType::wordToSpace},
                                     std::pair{"exercise_offline_dictation", reader::ExercisePageType::offlineDictation},
                                     std::pair{"exercise_input_words", reader::ExercisePageType::inputWordsToSpace}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the value is copied into a
        // plain variable first. It is captured by value because the loop is long over when the
        // opener runs. The same pattern recurs in the other loops of this function.
        const auto kind = type;
        list << entry(QString::fromLatin1(name), {QStringLiteral("ExercisePage")}, [kind](SweepApp &app) {
            // The chapter is made at opening time because it holds an address of the app's server,
            // which is not available while the list is being built.
            return push(app, new reader::ExercisePage(chapter(app.server), kind, 0));
        });
    }
    // The dark look the learner switches on in the practice settings ("深色模式"), as the next
    // visit finds it stored (the pen-and-paper exercise has none).
    for (const auto &[name, type, engine] :
         {std::tuple{"exercise_online_dictation_dark", reader::ExercisePageType::onlineDictation, "WordsOnlineDictationHelper"},
          std::tuple{"exercise_word_to_space_dark", reader::ExercisePageType::wordToSpace, "SelectedWordsToSpaceHelper"},
          std::tuple{"exercise_input_words_dark", reader::ExercisePageType::inputWordsToSpace, "KeyboardInputWordsHelper"}}) {
        const auto kind = type;
        // The key is the common prefix followed by the name of the exercise's helper, so each kind
        // of exercise has its own stored settings. A wrong helper name would store the look under
        // a key that the page does not read, and the entry would then show the ordinary look
        // without failing.
        const QString key = reader::BookPracticeSettingsController::kKeyPrefix + QString::fromLatin1(engine);
        list << entry(QString::fromLatin1(name), {QStringLiteral("ExercisePage")}, [kind, key](SweepApp &app) {
            // The order is essential: the look is stored first, then the page is constructed. If
            // storing fails, && keeps the page from being created at all, so there is no unowned
            // widget to clean up.
            return storeLook(key, QStringLiteral("{\"isDarkMode\":true}")) &&
                   push(app, new reader::ExercisePage(chapter(app.server), kind, 0));
        });
        // Applies to the entry just appended, so this has to stay directly behind its `<<`. Note
        // that oneLayout is a different field from onlyLayout, which is set for the original-text
        // sheet.
        list.back().oneLayout = QStringLiteral("landscape");
    }
    list << entry(QStringLiteral("exercise_settings_sheet"), {QStringLiteral("ReadingSettingsBottomSheet")}, [](SweepApp &app) {
        // The exercise is opened first so that the sheet lies over the kind of screen it belongs
        // to. The last loop of this function ties this entry to exercise_online_dictation for the
        // same reason.
        if (!push(app, new reader::ExercisePage(chapter(app.server), reader::ExercisePageType::onlineDictation, 0)))
            return false;
        reader::ReadingSettingsBottomSheet::show(app.tabs, QStringLiteral("sweep"), true, true, true, true, true);
        return shows<reader::ReadingSettingsBottomSheet>(app);
    });
    list << entry(QStringLiteral("follow_read"), {QStringLiteral("FollowReadPage")}, [](SweepApp &app) {
        return push(app, new reader::FollowReadPage(7, testsupport::kLongChineseTitle, chapter(app.server), 100, 0));
    });
    list << entry(QStringLiteral("follow_and_read"), {QStringLiteral("FollowAndReadPage")}, [](SweepApp &app) {
        auto data = chapter(app.server);
        // The sentence list is optional. `decltype(member)::value_type` names the type inside the
        // optional, so value_or can supply an empty list of the right type when it is absent.
        // Other openers below use the same expression. The list is copied out, as the page takes
        // both the chapter and its sentences.
        const auto sentences = data.sentenceDtoList.value_or(decltype(data.sentenceDtoList)::value_type{});
        return push(app, new reader::FollowAndReadPage(data, sentences, 0));
    });
    list << entry(QStringLiteral("pdf_viewer"), {QStringLiteral("PdfViewerView")}, [](SweepApp &app) {
        return push(app, new reader::PdfViewerView(app.server.http().url(QStringLiteral("/files/book.pdf")).toString(), true));
    });

    // Textbooks.
    list << entry(QStringLiteral("textbook_unit_list"), {QStringLiteral("TextbookUnitListPageView")}, [](SweepApp &) {
        return route(textbook::TextbookUnitListPageRoute::kName, QVariantMap{{QStringLiteral("bookId"), 42}});
    });
    list << entry(QStringLiteral("textbook_reading"), {QStringLiteral("TextbookReadingPageView")}, [](SweepApp &) {
        auto unit = model::textbook_book_unit_info::TextbookBookUnitItem::fromJson(
            Json{{"courseId", 5}, {"unitId", 1}, {"unitName", testsupport::kLongChineseTitle.toStdString()}});
        // toPage performs the navigation itself, so route() is not used and only its second half,
        // the wait for the name on top, is repeated here. The unit is parsed from just three
        // fields; the rest stay as the parser leaves them.
        textbook::TextbookReadingPageRoute::toPage(42, unit);
        return waitFor([]() { return topIs(textbook::TextbookReadingPageRoute::kName); });
    });
    list << entry(QStringLiteral("textbook_warning_dialog"), {QStringLiteral("TextbookWaringDialog")}, [](SweepApp &app) {
        // open takes no parent, so the opener does not know where the dialog is placed. The check
        // afterwards covers both cases, a window of its own and a child of the main window.
        textbook::TextbookWaringDialog::open(testsupport::kLongSentence);
        return shows<textbook::TextbookWaringDialog>(app);
    });

    // Articles.
    list << entry(QStringLiteral("article_index"), {QStringLiteral("ArticleIndexView")},
                  [](SweepApp &) { return route(browse::ArticleIndexRoute::kName); });
    list << entry(QStringLiteral("article_daily_update"), {QStringLiteral("DailyUpdateView")},
                  [](SweepApp &) { return route(browse::DailyUpdateRoute::kName); });
    list << entry(QStringLiteral("article_classify"), {QStringLiteral("ClassifyView")}, [](SweepApp &) {
        return route(browse::ClassifyRoute::kName, QVariantMap{{QStringLiteral("kindId"), 1}, {QStringLiteral("index"), 0}});
    });
    list << entry(QStringLiteral("article_past_exam"), {QStringLiteral("PastExamClassifyView")},
                  [](SweepApp &) { return route(browse::PastExamClassifyRoute::kName); });
    list << entry(QStringLiteral("article_search"), {QStringLiteral("ArticleSearchPage")},
                  [](SweepApp &app) { return push(app, new browse::ArticleSearchPage); });
    list << entry(QStringLiteral("article_read"), {QStringLiteral("ArticleReadTabView"), QStringLiteral("ArticleReadPage")},
                  [](SweepApp &) { return articleTab(0, "article::ArticleReadPage"); });
    // The read tab's night and eye-care styles, as the learner left them chosen.
    for (const auto &[name, style] : {std::pair{"article_read_night", article::PageStyleEnum::night},
                                      std::pair{"article_read_eye_care", article::PageStyleEnum::eyeProtection}}) {
        // The JSON text is prepared while the list is built, because it depends on nothing but the
        // style. Fields other than style and weight keep their defaults. The opener captures the
        // finished text and stores it before the article opens.
        article::ArticleReadPreference preference;
        preference.pageStyleType = article::pageStyleKey(style);
        preference.fontWeight = 500;
        const QString stored = preference.toJsonText();
        list << entry(QString::fromLatin1(name), {QStringLiteral("ArticleReadTabView"), QStringLiteral("ArticleReadPage")},
                      [stored](SweepApp &) {
                          return storeLook(article::kArticleReadPreferenceKey, stored) && articleTab(0, "article::ArticleReadPage");
                      });
        list.back().oneLayout = QStringLiteral("portrait");
    }
    list << entry(QStringLiteral("article_listen"), {QStringLiteral("ArticleListenPage")},
                  [](SweepApp &) { return articleTab(1, "article::ArticleListenPage"); });
    list << entry(
        QStringLiteral("article_follow_read"), {QStringLiteral("ArticleListenPage")},
        [](SweepApp &app) {
            // Uses route() rather than articleTab() because it needs the page itself afterwards
            // and not merely the knowledge that it shows.
            if (!route(article::ArticleReadTabRoute::kName, articleArguments(1)))
                return false;
            article::ArticleListenPage *page = nullptr;
            // Finding the page is not enough: listenMode() must hold too before the mode is
            // changed, so both are in one condition. `page` is captured by reference and keeps the
            // result of the last poll.
            if (!waitFor([&]() { return (page = shownAnywhere<article::ArticleListenPage>(app)) && page->listenMode(); }))
                return false;
            // Readiness is checked on the follow-read controller and not on the view, since the
            // view can exist before its content is usable. followRead() is tested first because it
            // may still be null in early polls.
            page->selectMode(1);
            return waitFor([page]() { return page->followRead() && page->followRead()->controller()->isReady(); });
        },
        playFollowReadModel, QStringLiteral("the model voice playing"));
    list << entry(QStringLiteral("article_practice"), {QStringLiteral("PracticeTabPage")},
                  [](SweepApp &) { return articleTab(2, "article::PracticeTabPage"); });
    // Two waits in sequence: the accumulation tab itself, then the word page inside it. Stopping
    // after the first would report the screen as open before its inner page exists.
    list << entry(QStringLiteral("article_accumulation"), {QStringLiteral("AccumulationTabPage"), QStringLiteral("AccumulationWordPage")},
                  [](SweepApp &) {
                      return articleTab(3, "article::AccumulationTabPage") && showsClass("article::AccumulationWordPage");
                  });
    list << entry(QStringLiteral("article_pdf"), {QStringLiteral("PDFTabPage")},
                  [](SweepApp &) { return articleTab(4, "article::PDFTabPage"); });
    list << entry(QStringLiteral("article_preview_pdf"), {QStringLiteral("PreviewPdfPage")}, [](SweepApp &app) {
        return push(app, new article::PreviewPdfPage(app.server.http().url(QStringLiteral("/files/article.pdf")).toString(),
                                                     testsupport::kLongCount));
    });
    // The practice tab shows the article beside the questions in landscape: the sheet exists in
    // portrait only and closes itself when the window turns.
    list << entry(QStringLiteral("article_original_text"), {QStringLiteral("OriginalTextSheet")}, [](SweepApp &app) {
        const auto detail = model::sw_book_read_detail::SwBookReadDetail::fromJson(
            LongContentServer::articleDetail(app.server.audioUrl()));
        // The sheet gets its paragraphs directly from the parsed detail, so no article has to be
        // open beneath it. An absent paragraph list becomes an empty one.
        article::OriginalTextSheet::show(app.tabs, detail.extensiveList.value_or(decltype(detail.extensiveList)::value_type{}),
                                         detail.specialWords);
        return waitFor([&app]() {
            // Looks the sheet up by object name inside the main window and not by class. The name
            // has to equal the one the sheet sets on itself; after a rename this would go on
            // compiling and end in a timeout.
            auto *sheet = app.window.findChild<QWidget *>(QStringLiteral("originalTextSheet"));
            return sheet && sheet->isVisible();
        });
    });
    list.back().onlyLayout = QStringLiteral("portrait");
    // The record view on its own is only the frame; the second check waits for a tab view within
    // it, which is the other class this entry claims to cover.
    list << entry(QStringLiteral("study_record"), {QStringLiteral("StudyRecordView"), QStringLiteral("StudyRecordTabView")},
                  [](SweepApp &) { return route(browse::StudyRecordRoute::kName) && showsClass("browse::StudyRecordTabView"); });
    list << entry(QStringLiteral("error_record"), {QStringLiteral("ErrorRecordView")}, [](SweepApp &) {
        return route(browse::ErrorRecordRoute::kName,
                     QVariantMap{{QStringLiteral("bookId"), 1}, {QStringLiteral("title"), testsupport::kLongChineseTitle}});
    });
    list << entry(QStringLiteral("dubbing_detail"), {QStringLiteral("DubbingDetailView")}, [](SweepApp &) {
        return route(browse::DubbingDetailRoute::kName, QVariantMap{{QStringLiteral("bookId"), 42}});
    });

    // Spoken English.
    list << entry(QStringLiteral("spoken_index"), {QStringLiteral("SpokenAiIndexView")},
                  [](SweepApp &) { return route(spoken::SpokenAiIndexRoute::kName); });
    list << entry(QStringLiteral("chat_details"), {QStringLiteral("ChatDetailsView")},
                  [](SweepApp &) { return route(spoken::ChatDetailsRoute::kName); });
    list << entry(QStringLiteral("sentence_practice"), {QStringLiteral("SentencePracticePage")}, openSentencePractice);
    list << entry(QStringLiteral("sentence_practice_words"), {QStringLiteral("SentenceWordPage")}, [](SweepApp &app) {
        if (!openSentencePractice(app))
            return false;
        // No null test is needed: openSentencePractice has just seen this page visible, and no
        // events are processed between that wait and this search.
        auto *page = shownAnywhere<spoken::SentencePracticePage>(app);
        page->tapTab(spoken::SentencePracticeController::wordTab);
        return showsClass("spoken::SentenceWordPage");
    });
    list << entry(QStringLiteral("ai_disclaimer"), {QStringLiteral("WaringDialog")}, [](SweepApp &app) {
        spoken::WaringDialog::open(testsupport::kLongSentence);
        return shows<spoken::WaringDialog>(app);
    });

    // Bookshelf, courses, collections.
    list << entry(QStringLiteral("purchased_courses"), {QStringLiteral("PurchasedBookPage")},
                  [](SweepApp &app) { return push(app, new bookshelf::PurchasedBookPage(7)); });
    list << entry(QStringLiteral("course_phonics"), {QStringLiteral("NaturalPhonicsPage")},
                  [](SweepApp &app) { return push(app, new bookshelf::NaturalPhonicsPage(31)); });
    list << entry(QStringLiteral("course_grammar"), {QStringLiteral("GrammarCoursePage")}, [](SweepApp &app) {
        return push(app, new bookshelf::GrammarCoursePage(32, testsupport::kLongChineseTitle));
    });
    // The collections open on the collected phrases; the collected books' list is made when
    // the learner first taps its pill.
    list << entry(QStringLiteral("collections"), {QStringLiteral("UserCollectBookPage"), QStringLiteral("CollectListView")},
                  [](SweepApp &app) { return push(app, new bookshelf::UserCollectBookPage); });
    list << entry(QStringLiteral("collections_books"), {QStringLiteral("UserCollectTabPage")}, [](SweepApp &app) {
        auto *page = new bookshelf::UserCollectBookPage;
        // The tap is tried only if the page came up, and it searches under this page alone, so
        // equal text elsewhere in the window cannot be hit. The label must match the pill's text
        // exactly.
        if (!push(app, page) || !tapText(page, QStringLiteral("书籍")))
            return false;
        return shows<bookshelf::UserCollectTabPage>(app);
    });

    // Words.
    list << entry(QStringLiteral("words_note_list"), {QStringLiteral("WordsNoteListView")},
                  [](SweepApp &) { return route(notebook::WordsNoteListRoute::kName); });
    list << entry(QStringLiteral("words_custom_notebook"), {QStringLiteral("WordsListCustomNotebookView")},
                  [](SweepApp &) { return route(notebook::WordsListCustomNotebookRoute::kName, notebookArguments()); });
    list << entry(QStringLiteral("words_add"), {QStringLiteral("WordsAddView")},
                  [](SweepApp &) { return route(notebook::WordsAddRoute::kName, notebookArguments()); });
    list << entry(QStringLiteral("words_batch_remove"), {QStringLiteral("WordsBatchRemoveView")}, [](SweepApp &) {
        return route(notebook::WordsBatchRemoveRoute::kName,
                     QVariantMap{{QStringLiteral("notebookId"), QStringLiteral("3")}, {QStringLiteral("type"), 1}});
    });
    // The arguments are a list holding one map, unlike the other routes here, which take a map
    // directly. Passing the bare map would change what the route receives.
    list << entry(QStringLiteral("word_plan_books"), {QStringLiteral("BookListView")},
                  [](SweepApp &) {
                      // As the bookshelf opens it: the plan's book and its kind.
                      return route(notebook::BookListRoute::kName,
                                   QVariantList{QVariantMap{{QStringLiteral("bookId"), 1}, {QStringLiteral("typeId"), 1}}});
                  });
    list << entry(QStringLiteral("word_plan_list"), {QStringLiteral("WordsListPlanView")}, [](SweepApp &) {
        return route(notebook::WordsListPlanRoute::kName,
                     QVariantMap{{QStringLiteral("planId"), 55}, {QStringLiteral("bookName"), testsupport::kLongChineseTitle}});
    });
    // Takes the same arguments as word_plan_list, so both entries show plan 55 under the same long
    // name and differ in the route alone.
    list << entry(QStringLiteral("word_plan_review"), {QStringLiteral("WordsListReviewView")}, [](SweepApp &) {
        return route(notebook::WordsListReviewRoute::kName,
                     QVariantMap{{QStringLiteral("planId"), 55}, {QStringLiteral("bookName"), testsupport::kLongChineseTitle}});
    });
    list << entry(QStringLiteral("note_name_dialog"), {QStringLiteral("EditNoteNameDialog")}, [](SweepApp &app) {
        // The callback does nothing because the opener needs the dialog on screen and nothing
        // more: no name is confirmed here. The delete dialog below is handled in the same way.
        notebook::EditNoteNameDialog::show(app.tabs, QStringLiteral("新建单词本"), testsupport::kLongName, [](const QString &) {});
        return shows<notebook::EditNoteNameDialog>(app);
    });
    list << entry(QStringLiteral("note_delete_dialog"), {QStringLiteral("DeleteNoteConfirmDialog")}, [](SweepApp &app) {
        notebook::DeleteNoteConfirmDialog::show(app.tabs, testsupport::kLongCount, []() {});
        return shows<notebook::DeleteNoteConfirmDialog>(app);
    });
    list << entry(QStringLiteral("word_detail"), {QStringLiteral("WordDetailPage"), QStringLiteral("LearnView")}, [](SweepApp &app) {
        // The page opens on its learn step once the word has loaded.
        return push(app, new wordstudy::WordDetailPage(wordstudy::WordDetailParam::bookPageOneWord(testsupport::kLongWord, 1, testsupport::kLongWord))) &&
               shows<wordstudy::LearnView>(app);
    });

    // The learner: login, grade, settings, feedback, profile.
    list << entry(QStringLiteral("login"), {QStringLiteral("LoginPage")},
                  [](SweepApp &app) { return push(app, new usercenter::LoginPage); });
    list << entry(QStringLiteral("grade_level"), {QStringLiteral("GradeLevelPage")},
                  [](SweepApp &app) { return push(app, new usercenter::GradeLevelPage); });
    list << entry(QStringLiteral("more_settings"), {QStringLiteral("UserMoreConfigPage")},
                  [](SweepApp &app) { return push(app, new usercenter::UserMoreConfigPage); });
    list << entry(QStringLiteral("account_deletion"), {QStringLiteral("UserLogOffPage")},
                  [](SweepApp &app) { return push(app, new usercenter::UserLogOffPage); });
    list << entry(QStringLiteral("feedback"), {QStringLiteral("Suggestion_Page")},
                  [](SweepApp &app) { return push(app, new usercenter::Suggestion_Page); });
    list << entry(QStringLiteral("feedback_records"), {QStringLiteral("SuggestionRecordPage")},
                  [](SweepApp &app) { return push(app, new usercenter::SuggestionRecordPage); });
    list << entry(QStringLiteral("image_preview"), {QStringLiteral("ImagePreviewDialog")}, [](SweepApp &app) {
        usercenter::ImagePreviewDialog::show(app.tabs, app.server.pictureUrl(QStringLiteral("wide")));
        return shows<usercenter::ImagePreviewDialog>(app);
    });
    for (const auto &[name, step, cls] :
         {std::tuple{"word_detail_read", wordstudy::StepType::read, "ReadView"},
          std::tuple{"word_detail_practice", wordstudy::StepType::practice, "PracticeView"},
          std::tuple{"word_detail_spell", wordstudy::StepType::spell, "SpellView"},
          std::tuple{"word_detail_write", wordstudy::StepType::write, "WriteView"}}) {
        const auto kind = step;
        // The covered classes start with the step's view. The read and spell steps add one more
        // class each, so word_detail_read covers ReadView and ReadAllView, while word_detail_write
        // covers WriteView alone.
        QStringList covers{QString::fromLatin1(cls)};
        if (kind == wordstudy::StepType::read)
            covers << QStringLiteral("ReadAllView");
        if (kind == wordstudy::StepType::spell)
            covers << QStringLiteral("SpellAllView");
        // Stays empty for three of the four steps, which is the same as leaving the argument out.
        // Only the read step fills it, together with the text that describes it.
        std::function<bool(SweepApp &)> work;
        QString what;
        if (kind == wordstudy::StepType::read) {
            // A take of the word being recorded when the window closes.
            work = [](SweepApp &app) {
                auto *page = shownAnywhere<wordstudy::WordDetailPage>(app);
                // Tolerates a page that is no longer shown as well as a step view of another type:
                // both end in a null `read`, and the function reports failure instead of tapping.
                auto *read = page ? dynamic_cast<wordstudy::ReadView *>(page->stepView(wordstudy::StepType::read)) : nullptr;
                if (!read)
                    return false;
                read->allView()->buttons()->tapRecord();
                // Tapping does not mean that recording has begun, so the recorder is polled. It is
                // asked about each id it knows, because the id used by this step is not known
                // here. On success the recording is left running, which is the state the entry
                // promises.
                return waitFor([&app]() {
                    for (const QString &id : app.recorder.recorderIds())
                        if (app.recorder.isRecording(id))
                            return true;
                    return false;
                });
            };
            what = QStringLiteral("a recording running");
        }
        list << entry(QString::fromLatin1(name), covers, [kind](SweepApp &app) { return wordStep(app, kind); }, work, what);
    }
    list << entry(QStringLiteral("word_sentence_sheet"), {QStringLiteral("SenEvaluatingView")}, [](SweepApp &app) {
        // The page opens on its learn step anyway, but wordStep also waits for the step's view to
        // exist, and that view is dereferenced further down.
        if (!wordStep(app, wordstudy::StepType::learn))
            return false;
        auto *page = shownAnywhere<wordstudy::WordDetailPage>(app);
        auto *learn = dynamic_cast<wordstudy::LearnView *>(page->stepView(wordstudy::StepType::learn));
        // The sentence part is tested separately because the learn view can exist without it. With
        // no sentences there is nothing to tap, and the entry fails at once.
        if (!learn || !learn->sentences())
            return false;
        learn->sentences()->tapEvaluate();
        return shows<wordstudy::SenEvaluatingView>(app);
    });
    list << entry(QStringLiteral("sentence_practice_follow_read"), {QStringLiteral("SentenceFollowReadPage")}, [](SweepApp &app) {
        if (!openSentencePractice(app))
            return false;
        auto *page = shownAnywhere<spoken::SentencePracticePage>(app);
        page->tapTab(1);
        // The tab's widget may be missing right after the tap, so its existence is tested before
        // its visibility. The AI entry below does the same for its own tab.
        return waitFor([page]() { return page->followReadTab() && page->followReadTab()->isVisible(); });
    });
    list << entry(QStringLiteral("sentence_practice_ai"), {QStringLiteral("AiModelView")}, [](SweepApp &app) {
        if (!openSentencePractice(app))
            return false;
        auto *page = shownAnywhere<spoken::SentencePracticePage>(app);
        page->tapTab(3);
        return waitFor([page]() { return page->aiTab() && page->aiTab()->isVisible(); });
    });
    list << entry(QStringLiteral("practice_finish"), {QStringLiteral("PracticeFinishPage")}, [](SweepApp &app) {
        // Takes the answer the app's server holds for this path and parses it, so the exercises
        // match those that a page asking the server would get.
        const auto other = model::sw_book_read_other_detail::SwBookReadOtherDetail::fromJson(
            app.server.answerOf(QStringLiteral("/swBook/swBookReadOtherDetail")));
        article::Exercises exercises = other.exercisesList.value_or(article::Exercises{});
        // Options are given for keys 0 and 2 and none for 1, so the finish page has to deal with
        // both chosen and missing answers, provided the exercises reach that far.
        article::ChosenOptions chosen{{0, QStringLiteral("B")}, {2, QStringLiteral("C")}};
        return push(app, new article::PracticeFinishPage(exercises, chosen, 42, testsupport::kLongCount, testsupport::kLongCount));
    });
    list << entry(QStringLiteral("dubbing_generation_dialog"), {QStringLiteral("DubbingGenerationDialog")}, [](SweepApp &app) {
        // The controller must exist before the dialog that uses it. Until the dialog is confirmed
        // it belongs to the tab page, so it has an owner during the wait; afterwards it is either
        // deleted on failure or handed to the dialog.
        auto *controller = new article::DubbingController(app.tabs);
        article::DubbingGenerationDialog::show(app.tabs, controller);
        if (!shows<article::DubbingGenerationDialog>(app)) {
            delete controller;
            return false;
        }
        // The dialog's controller goes with it, as the listening screen's goes with its route:
        // each opening would otherwise leave one behind under the tab page.
        controller->setParent(shownAnywhere<article::DubbingGenerationDialog>(app));
        return true;
    });
    list << entry(QStringLiteral("avatar_crop"), {QStringLiteral("AvatarCropDialog")}, [](SweepApp &app) {
        // Static so that the folder outlives this call: the dialog works with the file's path
        // after the opener has returned, and the folder is removed when the object is destroyed at
        // program end. Repeated openings share the folder and overwrite the one file.
        static QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("photo.png"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(testsupport::fixturePng(QColor(0xF2, 0x7A, 0x4B), QSize(1200, 800)));
        // Closing writes out what is still buffered. It has to come before the crop call, which is
        // given the path and would otherwise find an incomplete picture.
        out.close();
        usercenter::AvatarCropDialog::crop(app.tabs, file);
        return shows<usercenter::AvatarCropDialog>(app);
    });
    list << entry(QStringLiteral("textbook_grade_sheet"), {QStringLiteral("SelectGradeDialog"), QStringLiteral("TextbookBottomSheet")},
                  [](SweepApp &app) {
                      // The raw list is parsed item by item because the dialog takes a vector of
                      // models, not JSON. The items keep the order in which the list delivers
                      // them.
                      std::vector<model::textbook_grade_data::TextbookGradeItem> grades;
                      for (const auto &item : LongContentServer::gradeList(app.server.pictureUrl()))
                          grades.push_back(model::textbook_grade_data::TextbookGradeItem::fromJson(item));
                      // The dialog is made here and handed to the bottom sheet as its content. The
                      // check is for the dialog and not for the sheet, as a sheet without its
                      // content would not be what the entry is about.
                      textbook::TextbookBottomSheet::open(app.tabs, new textbook::SelectGradeDialog(grades, 3, false, [](const auto &) {}));
                      return shows<textbook::SelectGradeDialog>(app);
                  });
    list << entry(QStringLiteral("textbook_version_sheet"), {QStringLiteral("SelectTextbookVersionDialog")}, [](SweepApp &app) {
        const auto kinds = model::textbook_kind_by_grade_data::TextbookKindByGradeData::fromJson(
            LongContentServer::kindsByGrade(app.server.pictureUrl()));
        textbook::TextbookBottomSheet::open(
            app.tabs, new textbook::SelectTextbookVersionDialog(kinds.bookStageResults.value_or(decltype(kinds.bookStageResults)::value_type{}),
                                                                5, [](const auto &) {}, false));
        return shows<textbook::SelectTextbookVersionDialog>(app);
    });
    list << entry(QStringLiteral("textbook_settings_sheet"), {QStringLiteral("TextbookSettingsSheet")}, [](SweepApp &app) {
        // Opened over the tab page with default settings and callbacks that do nothing, so no
        // textbook has to be loaded for it.
        textbook::TextbookReadingSheets::showSettings(app.tabs, textbook::TextbookReadingSettings{}, [](const auto &) {}, []() {});
        return shows<textbook::TextbookSettingsSheet>(app);
    });
    list << entry(QStringLiteral("textbook_unit_drawer"), {QStringLiteral("TextbookUnitDrawer")}, [](SweepApp &app) {
        // Reuses the opener of another entry. This works because it runs when the list is
        // complete; the same call made while the list is being built would re-enter the
        // initialisation of the static that holds it. The result is used without a null test, so
        // renaming textbook_reading requires a change here.
        if (!findScreen(QStringLiteral("textbook_reading"))->open(app))
            return false;
        // The content shows once the unit's pages have loaded.
        textbook::TextbookReadingContent *content = nullptr;
        // The opener above returns as soon as the route is on top, which is earlier than the
        // content exists. The drawer is opened through the content, so this second wait is needed.
        if (!waitFor([&]() { return (content = shownAnywhere<textbook::TextbookReadingContent>(app)) != nullptr; }))
            return false;
        content->showUnitDrawer();
        return shows<textbook::TextbookUnitDrawer>(app);
    });
    list << entry(QStringLiteral("update_plan_dialog"), {QStringLiteral("UpdatePlanDialogView")}, [](SweepApp &app) {
        if (!tab(app, QStringLiteral("书架")))
            return false;
        notebook::WordStudyEntry *card = nullptr;
        // Card, chip and visibility are checked in this order because either pointer can still be
        // null while the shelf loads. The card found last is kept for the taps below.
        if (!waitFor([&]() { return (card = shownAnywhere<notebook::WordStudyEntry>(app)) && card->editChip() && card->editChip()->isVisible(); }))
            return false;
        // The chip shows before the plan it edits has loaded; a tap before that only says the
        // plan is missing, so tap again until the dialog opens.
        for (int attempt = 0; attempt < 10; ++attempt) {
            testsupport::tapCentre(card->editChip());
            // Each try gets one second instead of the shared timeout, so ten tries take about ten
            // seconds at most, whatever limit is set. The loop is left as soon as the dialog
            // shows, so no further tap follows.
            if (waitFor([&app]() { return shownAnywhere<notebook::UpdatePlanDialogView>(app) != nullptr; }, 1000))
                return true;
        }
        return false;
    });
    // Works by reference, as the entries are changed in place. Inside the loop `entry` is the loop
    // variable and hides the helper function of that name. The conditions that set failuresAs
    // exclude one another, so their order does not matter; a new name that fits two of them would
    // get the later value.
    for (ScreenEntry &entry : list) {
        if (entry.name.startsWith(QLatin1String("tab_")))
            entry.loadsAtStart = true;
        // The trailing underscore matters: word_detail itself does not match, so it is not pointed
        // at itself. The sentence sheet is named separately because it opens on the same page
        // without sharing the prefix.
        if (entry.name.startsWith(QLatin1String("word_detail_")) || entry.name == QLatin1String("word_sentence_sheet"))
            entry.failuresAs = QStringLiteral("word_detail");
        // Names are listed one by one, since the prefix "article_" would also catch unrelated
        // screens such as article_search. The night and eye-care entries are not in the list and
        // keep their own value.
        if (QStringList{QStringLiteral("article_listen"), QStringLiteral("article_follow_read"), QStringLiteral("article_practice"),
                        QStringLiteral("article_accumulation"), QStringLiteral("article_pdf")}
                .contains(entry.name))
            entry.failuresAs = QStringLiteral("article_read");
        // Catches the words, follow-read and AI tabs, which all start from sentence_practice. As
        // with the other assignments, the value is the name of an existing entry, so renaming that
        // entry means changing the text here too.
        if (entry.name.startsWith(QLatin1String("sentence_practice_")))
            entry.failuresAs = QStringLiteral("sentence_practice");
        if (entry.name == QLatin1String("exercise_settings_sheet"))
            entry.failuresAs = QStringLiteral("exercise_online_dictation");
        // The drawer goes through the opener of textbook_reading. In the same way the plan dialog
        // below starts from the bookshelf tab, and so points there.
        if (entry.name == QLatin1String("textbook_unit_drawer"))
            entry.failuresAs = QStringLiteral("textbook_reading");
        if (entry.name == QLatin1String("update_plan_dialog"))
            entry.failuresAs = QStringLiteral("tab_bookshelf");
    }
    return list;
}

} // namespace

// May be called before or after the list is built, because waits read the value when they start.
// The one-second tries of update_plan_dialog have their own limit and are not affected.
void setOpenTimeout(int ms) { g_openMs = ms; }

const QList<ScreenEntry> &screenCatalogue()
{
    // Built on the first call and kept until the program ends. Since the list is const and is
    // returned by reference, pointers to its entries, such as those from findScreen, stay valid
    // between calls.
    static const QList<ScreenEntry> list = makeCatalogue();
    return list;
}

const ScreenEntry *findScreen(const QString &name)
{
    // Compares the full name, case included, and returns the first match, so a second entry with
    // the same name could not be reached this way. An unknown name gives null, which callers must
    // expect unless they pass a name known to be in the list.
    for (const ScreenEntry &entry : screenCatalogue())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Names classes that appear as parts of a screen and are not listed as covered by an entry of
// their own. The text in each pair says where the part is seen, with the entry's name in
// parentheses. That name is plain text which nothing here compares with the catalogue, so a
// renamed entry has to be changed here by hand.
const QList<QPair<QString, QString>> &screenParts()
{
    static const QList<QPair<QString, QString>> parts = {
        {QStringLiteral("BlockCardView"), QStringLiteral("a card of the reading tab (tab_read)")},
        {QStringLiteral("KindCellView"), QStringLiteral("a category cell of the reading tab (tab_read)")},
        {QStringLiteral("TokenParagraphView"), QStringLiteral("a paragraph of the article read tab (article_read)")},
        {QStringLiteral("DailyUpdateListView"), QStringLiteral("the day list inside the daily update page (article_daily_update)")},
        {QStringLiteral("DailyUpdateScrollView"), QStringLiteral("the scroller inside the daily update page (article_daily_update)")},
        {QStringLiteral("PhraseTabView"), QStringLiteral("a tab of the collections page (collections)")},
        {QStringLiteral("SentenceTabView"), QStringLiteral("a tab of the collections page (collections)")},
        {QStringLiteral("WordRowView"), QStringLiteral("a row of every word list (words_custom_notebook)")},
        {QStringLiteral("LoadDataView"), QStringLiteral("the loading and failure state of the word study page (word_detail)")},
        {QStringLiteral("PhoneticView"), QStringLiteral("the phonetic line of the word study steps (word_detail)")},
        {QStringLiteral("StudyBottomView"), QStringLiteral("the bottom bar of the word study page (word_detail)")},
        {QStringLiteral("TopRightConfigView"), QStringLiteral("the settings corner of the word study page (word_detail)")},
        {QStringLiteral("LearnPhoneticView"), QStringLiteral("part of the learn step (word_detail)")},
        {QStringLiteral("LearnSenView"), QStringLiteral("part of the learn step (word_detail)")},
        {QStringLiteral("LearnTopWordView"), QStringLiteral("part of the learn step (word_detail)")},
    };
    return parts;
}

} // namespace sweep
