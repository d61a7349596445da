// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/presetbutton.h"

#include "look/textfit.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>

namespace
{
// A preset button as a screen reader sees it: a push button named by its
// caption, whose actions are Press (the folder opens), ShowMenu (its folder
// preset dialog, as the Menu key opens it) and SetFocus.
class PresetButtonAccessible : public QAccessibleWidget
{
public:
    explicit PresetButtonAccessible(PresetButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    PresetButton* button() const { return static_cast<PresetButton*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->plainText() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction() << showMenuAction();
        return names + QAccessibleWidget::actionNames();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == showMenuAction())
            return {QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    void doAction(const QString& action) override
    {
        if (!button()->isEnabled())
            return;
        // Later, as every press is: the bus's call returns before the folder
        // opens or the dialog runs.
        if (action == pressAction())
            button()->animateClick();
        else if (action == showMenuAction())
            QTimer::singleShot(0, button(), &PresetButton::releaseRightButton);
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* presetButtonAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("PresetButton"))
        if (auto* button = qobject_cast<PresetButton*>(object))
            return new PresetButtonAccessible(button);
    return nullptr;
}
} // namespace

PresetButton::PresetButton(QWidget* parent)
    : QPushButton(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(presetButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAutoDefault(false);
    // A click that no mouse release made is the press a screen reader asks for
    // (Space, Enter and the access key make none): it opens the folder as a left
    // release does.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_releasing)
            Q_EMIT releasedWith(Qt::LeftButton);
    });
}

void PresetButton::setText(const QString& text)
{
    QPushButton::setText(text);
    setShortcut(QKeySequence()); // gives up the key that the caption's "&" claimed
    nameForScreenReaders();
}

void PresetButton::setEmptyName(const QString& name)
{
    m_emptyName = name;
    nameForScreenReaders();
}

// A caption names the button itself (its whole text, however it is cut); a blank
// one would leave it nameless, read as just "button".
void PresetButton::nameForScreenReaders()
{
    setAccessibleName(plainText().trimmed().isEmpty() ? m_emptyName : QString());
}

QString PresetButton::plainText() const
{
    const QString caption = text();
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // "&&" draws one "&", "&x" an underlined x
        plain += caption.at(i);
    }
    return plain;
}

// The button's inside, less a blank's width, half on either side, so that the
// caption never touches the frame.
int PresetButton::roomForText() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return contents.width() - fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

QString PresetButton::shownText() const
{
    return fontMetrics().elidedText(TextFit::drawable(text()), Qt::ElideRight, roomForText(), Qt::TextShowMnemonic);
}

// Drawn as every push button is, with the caption cut at its end where it does
// not fit: centred, a long caption would lose its start and its end.
void PresetButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool PresetButton::event(QEvent* event)
{
    // The layout's help text first; the whole caption after it where it is cut.
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty() && shownText() != text()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), toolTip() + QLatin1Char('\n') + TextFit::drawable(plainText()), this);
        return true;
    }
    return QPushButton::event(event);
}

void PresetButton::mousePressEvent(QMouseEvent* event)
{
    m_pressedHere |= event->button();
    QPushButton::mousePressEvent(event);
}

// The second press of a double click: its release opens nothing a second time.
void PresetButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPushButton::mouseDoubleClickEvent(event);
    m_pressedHere &= ~event->button();
}

// A release counts only over the button that the same mouse button was pressed
// on, as with every push button: dragging off it, onto another preset or out of
// the window, lets go of it.
void PresetButton::mouseReleaseEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    const bool acts = m_pressedHere.testFlag(button) && hitButton(event->position().toPoint());
    m_pressedHere &= ~button;
    m_releasing = true;
    QPushButton::mouseReleaseEvent(event);
    m_releasing = false;
    if (acts)
        Q_EMIT releasedWith(button);
}

void PresetButton::releaseRightButton() { Q_EMIT releasedWith(Qt::RightButton); }

// The Menu key comes as a context menu event of the keyboard (before its key
// press); Shift+F10 comes only as its key press.
void PresetButton::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore(); // a mouse's: the right release is what counts
        return;
    }
    event->accept();
    releaseRightButton();
}

void PresetButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            releaseRightButton();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Menu: // its context menu event has done what it does
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Select:
        event->accept(); // keyboard activation does nothing
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void PresetButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
