// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/screencentre.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

// Positions windows and keeps fixed-size ones from staying maximised. centreOnScreen moves the
// window itself, while keptWhollyIn only computes a rectangle for its caller.
// keepFixedSizeWindowsUnmaximised puts one event filter on the application, which therefore sees
// the state changes of its widgets and queues the correction for the event loop.
void centreOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed(QPoint(), window.size());
    placed.moveCenter(screen->availableGeometry().center());
    window.move(placed.topLeft());
}

QRect keptWhollyIn(const QRect& frame, const QRect& area)
{
    const auto kept = [](int start, int length, int areaStart, int areaLength) {
        // The near edge is applied last, so it wins: start 10, length 120 in an area from 0 to 100
        // gives -20, then 0.
        return std::max(std::min(start, areaStart + areaLength - length), areaStart);
    };
    return QRect(QPoint(kept(frame.x(), frame.width(), area.x(), area.width()),
                        kept(frame.y(), frame.height(), area.y(), area.height())),
                 frame.size());
}

namespace
{
class FixedSizeUnmaximised : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isMaximized() && window->minimumSize() == window->maximumSize()) {
            // Not within the change that is being told.
            QTimer::singleShot(0, window, [window] {
                // Checked again because the state may change before the timer fires; with window
                // as context, its destruction cancels the call.
                if (window->isMaximized())
                    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
            });
        }
        return false;
    }
};
} // namespace

void keepFixedSizeWindowsUnmaximised()
{
    static QPointer<FixedSizeUnmaximised> filter;
    if (filter || !qApp)
        return;
    filter = new FixedSizeUnmaximised(qApp);
    qApp->installEventFilter(filter);
}
