// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/presetbutton.h"

#include "look/textfit.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

PresetButton::PresetButton(QWidget* parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    // A click that no mouse release made is the press a screen reader asks for
    // (Space, Enter and the access key make none): it opens the folder as a left
    // release does.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_releasing)
            Q_EMIT released(Qt::LeftButton);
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
        Q_EMIT released(button);
}

void PresetButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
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
