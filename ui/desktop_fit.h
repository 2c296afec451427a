// How the fixed-size window meets desktops: where it opens, and keeping its one size when a
// window manager or compositor maximises or resizes it anyway.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <chrono>

class QWidget;
class QWindow;

namespace trimbol {

// Top-left corner for a window frame of the given size: centred in the available area
// where it fits, and never above or left of it where it does not, so that the title bar,
// the menu and the first fields stay reachable on a small or highly scaled screen.
QPoint PlaceFrame(const QRect& available, const QSize& frame);

// Keeps a top-level widget at one size. Equal minimum and maximum sizes stop resizing and
// tell the desktop that the window cannot be maximised, but Qt's own title bar on Wayland
// offers maximise whatever the hints say, and a Wayland compositor ends the program when a
// maximised window does not take the size it was given. So while the window is maximised
// or full screen the lock lets go of the size, asks for the normal state back, and fixes
// the size again once the desktop reports the normal state.
class SizeLock : public QObject {
 public:
  SizeLock(QWidget* window, QSize size);

  // Starts watching the window's native window; call once it exists.
  void Watch();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StateRequested(Qt::WindowState state);
  void Fix();
  void Release();

  // A desktop that keeps putting the window back into the state is given its way: the
  // window takes the size, and the content stays at the top left on the panel's colour.
  static constexpr int kMaxRestoreRequests = 3;
  static constexpr std::chrono::milliseconds kAnswerTimeout{1000};

  QWidget* window_;
  QPointer<QWindow> watched_;
  QSize size_;
  bool fixed_ = true;
  int restoreRequests_ = 0;
};

}  // namespace trimbol
