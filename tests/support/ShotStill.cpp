#include "ShotStill.h"

#include "FakeAnimationClock.h"

#include "widget/CustomNetworkImage.h"
#include "widget/MovingPicture.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

namespace testsupport {

namespace {

// Longer finite animations are waits in disguise (a carousel's pause between pages) that
// would start over when they end; only shorter ones are transitions to let finish, and a
// moving picture's single play-through, which ends on its last frame.
constexpr int kLongestTransitionMs = 1500;

QList<QAbstractAnimation *> allAnimations()
{
    QList<QAbstractAnimation *> found = qApp->findChildren<QAbstractAnimation *>();
    for (QWidget *top : QApplication::topLevelWidgets())
        found += top->findChildren<QAbstractAnimation *>();
    return found;
}

// An animation inside a group is moved by its group.
bool standsAlone(const QAbstractAnimation *animation) { return animation->group() == nullptr; }

bool onVisibleWidget(const QObject *object)
{
    for (; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<const QWidget *>(object)->isVisible();
    }
    return true;
}

bool transitionRunning()
{
    for (QAbstractAnimation *animation : allAnimations()) {
        const int total = animation->totalDuration();
        const bool playThrough = qobject_cast<core::MovingPicture *>(animation->parent()) != nullptr;
        if (standsAlone(animation) && animation->state() == QAbstractAnimation::Running && total >= 0
            && (total <= kLongestTransitionMs || playThrough) && onVisibleWidget(animation))
            return true;
    }
    return false;
}

void restartEndlessAnimations()
{
    for (QAbstractAnimation *animation : allAnimations()) {
        if (standsAlone(animation) && animation->state() == QAbstractAnimation::Running
            && animation->totalDuration() < 0)
            animation->setCurrentTime(0);
    }
}

} // namespace

bool picturesSettled(QWidget *root, bool requireShown)
{
    for (auto *image : root->findChildren<core::CustomNetworkImage *>()) {
        if (!image->isVisibleTo(root->window()))
            continue;
        if (image->phase() == core::CustomNetworkImage::Phase::loading || image->isFadingIn())
            return false;
        if (requireShown && image->phase() != core::CustomNetworkImage::Phase::shown)
            return false;
    }
    return true;
}

bool waitUntilSteady(const std::function<bool()> &settled, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    int calmLooks = 0;
    for (;;) {
        calmLooks = settled() ? calmLooks + 1 : 0;
        if (calmLooks >= 2)
            return true;
        if (deadline.hasExpired())
            return false;
        if (calmLooks > 0) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            QTest::qWait(10);
        }
    }
}

void holdStill(QWidget *root)
{
    // The caret stays drawn instead of blinking on and off with the wall clock.
    QApplication::setCursorFlashTime(0);
    if (FakeAnimationClock::isInstalled())
        return;
    if (!waitUntilSteady([root]() { return picturesSettled(root) && !transitionRunning(); }))
        qWarning("screenshot: pictures or transitions still moving after 5 s; taken as they are");
    restartEndlessAnimations();
}

} // namespace testsupport
