#include "ui/desktop_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace trimbol {
namespace {

constexpr Qt::WindowStates kSizedByDesktop = Qt::WindowMaximized | Qt::WindowFullScreen;

int PlaceSpan(int start, int available, int span) {
  return std::max(start, start + (available - span) / 2);
}

}  // namespace

QPoint PlaceFrame(const QRect& available, const QSize& frame) {
  return {PlaceSpan(available.left(), available.width(), frame.width()),
          PlaceSpan(available.top(), available.height(), frame.height())};
}

SizeLock::SizeLock(QWidget* window, QSize size) : QObject(window), window_(window), size_(size) {
  window_->setFixedSize(size_);
}

void SizeLock::Watch() {
  QWindow* handle = window_->windowHandle();
  if (handle == nullptr || handle == watched_) return;
  if (watched_) watched_->removeEventFilter(this);
  watched_ = handle;
  handle->installEventFilter(this);
  // Emitted as soon as anyone (Qt's title bar, the program, the desktop) changes the state,
  // before a Wayland compositor's answer is applied: the size must be free by then.
  connect(handle, &QWindow::windowStateChanged, this, &SizeLock::StateRequested);
}

void SizeLock::StateRequested(Qt::WindowState state) {
  if (!(state & kSizedByDesktop)) return;
  // Only Wayland makes a maximised window take the size it is given; elsewhere the size
  // stays fixed and the desktop is only asked to restore the window.
  if (QGuiApplication::platformName().startsWith("wayland")) Release();
  if (restoreRequests_ >= kMaxRestoreRequests) return;
  ++restoreRequests_;
  // Later, outside the platform's handling of the state: a Wayland client can leave the
  // state only once the compositor has applied it, and asks again when it has.
  QTimer::singleShot(0, this, [this] {
    window_->setWindowState(window_->windowState() & ~kSizedByDesktop);
    if (watched_) watched_->setWindowStates(watched_->windowStates() & ~kSizedByDesktop);
  });
  // A compositor that ignores the request never reports a state; the size is fixed again
  // once it has had ample time to answer.
  QTimer::singleShot(kAnswerTimeout, this, [this] {
    if (window_->windowState() & kSizedByDesktop) return;
    restoreRequests_ = 0;
    Fix();
  });
}

bool SizeLock::eventFilter(QObject* watched, QEvent* event) {
  // Only the desktop's own report counts: the program's request for the normal state comes
  // before the compositor has left the old one. The native window hears every report; the
  // widget only those that change its own idea of the state.
  if (watched == watched_ && event->type() == QEvent::WindowStateChange && event->spontaneous() &&
      !(watched_->windowStates() & kSizedByDesktop)) {
    restoreRequests_ = 0;
    Fix();
  }
  return false;
}

void SizeLock::Fix() {
  if (fixed_) return;
  window_->setFixedSize(size_);
  fixed_ = true;
}

void SizeLock::Release() {
  if (!fixed_) return;
  window_->setMinimumSize(1, 1);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  fixed_ = false;
}

}  // namespace trimbol
