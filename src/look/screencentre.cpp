// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/screencentre.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace
{
// What Wayland keeps from a window's height that Qt is not told of: a panel and
// the compositor's title bar, at any scale (waybar 30 and sway's title bar 24
// pixels, GNOME's top bar 32, Plasma's panel 44 and its title bar 30).
constexpr int WaylandRoom = 80;

bool framed(const QWidget& window)
{
    return window.windowHandle() && window.windowHandle()->isExposed() &&
           !window.windowHandle()->frameMargins().isNull();
}

// A window's frame once the window manager has framed it; until then the frame
// of another window of the program that it has framed, as it frames them alike.
QMargins frameOf(const QWidget& window)
{
    if (framed(window))
        return window.windowHandle()->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && framed(*other))
            return other->windowHandle()->frameMargins();
    }
    return {};
}

// How a window is kept on its screen: its owner, its whole size and the part
// that scrolls, and the look again once it is framed.
class ScreenFit : public QObject
{
public:
    explicit ScreenFit(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        setObjectName(Name);
        window.installEventFilter(this);
    }

    static ScreenFit& of(QWidget& window)
    {
        // Named, as a class without a meta-object of its own cannot be found by its type.
        auto* fit = dynamic_cast<ScreenFit*>(window.findChild<QObject*>(Name, Qt::FindDirectChildrenOnly));
        return fit ? *fit : *new ScreenFit(window);
    }

    void scroll(QScrollArea& scrolled)
    {
        m_scrolled = &scrolled;
        m_whole = m_window.size();
    }

    void place(const QWidget* owner)
    {
        m_owner = owner;
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = freeArea(*screen);
        const QMargins frame = frameOf(m_window);
        if (m_scrolled) {
            const int bar = m_scrolled->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrolled);
            m_window.setFixedSize(sizeWithin(m_whole, frame, area.size(), bar));
        }
        QRect placed(QPoint(), m_window.size().grownBy(frame));
        placed.moveCenter(area.center());
        m_window.move(keptWhollyIn(placed, area).topLeft());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && m_window.windowHandle() && !m_watching) {
            m_watching = true;
            m_window.windowHandle()->installEventFilter(this);
        }
        // Framed and on the screen for the first time: now the frame's size is
        // known, and a window that does not lie on the free area with it is
        // placed again.
        if (watched == m_window.windowHandle() && event->type() == QEvent::Expose && !m_framed && framed(m_window)) {
            m_framed = true;
            const QScreen* screen = m_window.screen();
            if (screen && !freeArea(*screen).contains(m_window.frameGeometry()))
                place(m_owner);
        }
        return false;
    }

private:
    static constexpr QLatin1StringView Name{"vantrel-screen-fit"};
    QWidget& m_window;
    QPointer<const QWidget> m_owner;
    QPointer<QScrollArea> m_scrolled;
    QSize m_whole;
    bool m_watching = false;
    bool m_framed = false;
};
} // namespace

void centreOnScreen(QWidget& window, const QWidget* owner) { ScreenFit::of(window).place(owner); }

void scrollWhereTooLarge(QWidget& window, QScrollArea& scrolled) { ScreenFit::of(window).scroll(scrolled); }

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

QRect freeArea(const QScreen& screen)
{
    QRect area = screen.availableGeometry();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && area == screen.geometry())
        area.adjust(0, WaylandRoom / 2, 0, -WaylandRoom / 2);
    return area;
}

QSize sizeWithin(const QSize& whole, const QMargins& frame, const QSize& room, int scrollBarExtent)
{
    const QSize inside = room.shrunkBy(frame);
    bool across = whole.width() > inside.width();
    bool down = whole.height() > inside.height();
    // A scroll bar takes its breadth from the other direction.
    down = down || (across && whole.height() + scrollBarExtent > inside.height());
    across = across || (down && whole.width() + scrollBarExtent > inside.width());
    const QSize wanted(whole.width() + (down ? scrollBarExtent : 0), whole.height() + (across ? scrollBarExtent : 0));
    return wanted.boundedTo(inside).expandedTo(QSize(1, 1));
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
