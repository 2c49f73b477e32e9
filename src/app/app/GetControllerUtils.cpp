/*
 * Fills the controller registry at start-up. Most controllers are handed over as factories, while
 * the chapter player is created on the spot because the now-playing source is built around it. The
 * returned future lets AppStartup await this step beside its asynchronous ones.
 */
#include "app/GetControllerUtils.h"

#include "common/audio/TxVodPlayerGetController.h"
#include "common/controller/UserInfoController.h"
#include "core/base/ControllerRegistry.h"
#include "common/controller/BookController.h"
#include "page/read/book/BookReadSettingController.h"
#include "page/read/book/ChapterNowPlayingSource.h"
#include "page/user/UserPageController.h"
#include "page/word/word_detail/SpellController.h"
#include "page/word/word_detail/WordDetailController.h"
#include "page/word/word_detail/WordDetailLeanController.h"
#include "page/word/word_detail/WordDetailLearnTopWordController.h"
#include "page/word/word_detail/WordDetailPracticeController.h"
#include "page/word/word_detail/WordDetailReadController.h"
#include "page/word/word_detail/WordExplanationController.h"
#include "page/word/word_detail/WordVoiceController.h"
#include "page/word/word_detail/WriteController.h"

namespace core {

namespace {

// The registry receives a factory and not an object, so building C is left to it. The flag is
// passed through as lazyPut's last argument.
template <typename C>
void lazy(bool recreateAfterDeletion = false)
{
    ControllerRegistry::instance().lazyPut<C>([] { return new C; }, {}, recreateAfterDeletion);
}

constexpr bool kRecreated = true;

} // namespace

GetControllerUtils &GetControllerUtils::instance()
{
    static GetControllerUtils utils;
    return utils;
}

Future<void> GetControllerUtils::lazyInitAllController()
{
    auto &registry = ControllerRegistry::instance();
    lazy<UserInfoController>();
    lazy<reader::BookController>();
    // The chapter player plays across pages, so it lives for the whole run.
    if (!registry.isRegistered<media::TxVodPlayerGetController>()) {
        // The check above keeps a repeated call from making a second player or replacing the
        // current now-playing source.
        auto *player = registry.put(new media::TxVodPlayerGetController, {}, true);
        // The now-playing icons follow this player and open its chapter.
        NowPlayingSource::setCurrent(new reader::ChapterNowPlayingSource(player, player));
    }
    lazy<usercenter::UserPageController>();
    lazy<wordstudy::SpellController>();
    // From here on the controllers are registered with the recreate flag set; the four registered
    // lazily before this line keep the default of false.
    lazy<wordstudy::WriteController>(kRecreated);
    lazy<wordstudy::WordExplanationController>(kRecreated);
    lazy<wordstudy::WordDetailController>(kRecreated);
    lazy<wordstudy::WordDetailReadController>(kRecreated);
    lazy<wordstudy::WordDetailLeanController>(kRecreated);
    lazy<wordstudy::WordDetailPracticeController>(kRecreated);
    lazy<wordstudy::WordVoiceController>(kRecreated);
    lazy<wordstudy::WordDetailLearnTopWordController>(kRecreated);
    lazy<reader::BookReadSettingController>(kRecreated);
    // Nothing above is waited for, so the future is already resolved when whenAll receives it.
    return Future<void>::resolved();
}

} // namespace core
