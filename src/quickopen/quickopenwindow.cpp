// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/quickopenwindow.h"

#include "look/colours.h"
#include "look/fonts.h"
#include "look/programicon.h"
#include "quickopen/presetcatalogue.h"
#include "quickopen/presetlistmodel.h"
#include "quickopen/presetrowdelegate.h"
#include "quickopen/usagekeeper.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace
{
// What a screen reader makes of the window: a dialog, named by its title. As a
// plain widget it would be a "filler".
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object)
{
    if (className == QLatin1String("QuickOpenWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

// Rows shown at once; more scroll.
constexpr int VisibleRows = 8;
// Wide enough for a caption, its menu item and a good part of the folder.
constexpr int WidthInAverageCharacters = 62;

// The list, which says so when there is nothing in it.
class PresetListView : public QListView
{
public:
    using QListView::QListView;
    QString emptyText;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        if (model() && model()->rowCount() > 0)
            return;
        QPainter painter(viewport());
        painter.setPen(PresetRowDelegate::dimmed(palette().color(QPalette::Text), palette().color(QPalette::Base)));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, emptyText);
    }
};
} // namespace

QuickOpenWindow::QuickOpenWindow(const PresetGrid& grid, UsageKeeper& usage, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_catalogue(new PresetCatalogue(grid, this))
    , m_usage(usage)
{
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleWindow);
        return true;
    }();
    Q_UNUSED(accessible)
    setObjectName(QStringLiteral("QuickOpen"));
    setWindowTitle(tr("Quick Open"));
    setAccessibleName(windowTitle());
    // What an X11 task bar shows for it; on Wayland it goes by the desktop file.
    setWindowIcon(ProgramIcon::program());
    setFont(Fonts::control());

    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("QuickOpenText"));
    m_box->setPlaceholderText(tr("Type part of a caption, menu item or folder"));
    m_box->setAccessibleName(tr("Find a preset"));
    m_box->setClearButtonEnabled(false);
    m_box->installEventFilter(this);
    keepPlaceholderReadable();

    auto* view = new PresetListView(this);
    m_list = view;
    m_list->setObjectName(QStringLiteral("QuickOpenList"));
    m_list->setAccessibleName(tr("Presets"));
    // The keys stay in the box; the list follows them.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new PresetRowDelegate(m_list));
    m_model = new PresetListModel(m_list);
    m_list->setModel(m_model);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_box);
    layout->addWidget(m_list);

    const int rowHeight = PresetRowDelegate::rowHeight(m_list->font());
    const int frame = 2 * m_list->frameWidth();
    m_list->setFixedHeight(VisibleRows * rowHeight + frame);
    // A fixed size: tiling compositors float the window instead of tiling it.
    setFixedSize(QFontMetrics(font()).averageCharWidth() * WidthInAverageCharacters, layout->sizeHint().height());

    connect(m_box, &QLineEdit::textChanged, this, &QuickOpenWindow::filter);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_list->setCurrentIndex(index);
        chooseCurrent();
    });
    connect(m_catalogue, &PresetCatalogue::changed, this, &QuickOpenWindow::gridChanged);
    // The history read from its file, or another open: with the box empty the
    // order follows it.
    connect(&m_usage, &UsageKeeper::changed, this, [this] {
        if (isVisible() && m_box->text().isEmpty())
            filter();
    });
}

QuickOpenWindow::~QuickOpenWindow() = default;

void QuickOpenWindow::present(const QString& typed)
{
    if (isVisible()) {
        if (!typed.isEmpty())
            m_box->setText(typed);
        raise();
        activateWindow();
        return;
    }
    m_usage.load();
    m_box->setText(typed);
    refill();
    placeOnPointerScreen();
    show(); // a window shown afresh comes up on top
    activateWindow();
    m_box->setFocus(Qt::ActiveWindowFocusReason);
}

void QuickOpenWindow::gridChanged()
{
    // A later launch's bookmark import, say: an open window shows it at once, a
    // hidden one makes its rows afresh when it is next shown.
    if (isVisible())
        refill();
}

void QuickOpenWindow::refill()
{
    m_model->setPresets(m_catalogue->presets(), {});
    filter();
}

void QuickOpenWindow::filter()
{
    const QuickMatch::Query query(m_box->text());
    m_model->setOrder(
        PresetOrder::arrange(m_model->presets(), query, m_usage.history(), QDateTime::currentSecsSinceEpoch()));
    auto* view = static_cast<PresetListView*>(m_list);
    view->emptyText = m_model->presets().isEmpty() ? tr("No preset has a folder yet.") : tr("No preset matches.");
    // What the list shows when it is empty, for a screen reader too.
    m_list->setAccessibleDescription(m_model->rowCount() == 0 ? view->emptyText : QString());
    if (m_model->rowCount() > 0) {
        m_list->setCurrentIndex(m_model->index(0));
        m_list->scrollToTop();
    }
}

void QuickOpenWindow::chooseCurrent()
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid())
        return;
    const int menu = current.data(PresetListModel::MenuRole).toInt();
    const int button = current.data(PresetListModel::ButtonRole).toInt();
    close();
    Q_EMIT chosen(menu, button);
}

void QuickOpenWindow::placeOnPointerScreen()
{
    // On Wayland a program cannot place its windows, nor know where the pointer is.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setScreen(screen);
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

void QuickOpenWindow::keepPlaceholderReadable()
{
    // The box's only instruction: some colour schemes give it a colour that can
    // hardly be told from the box (Breeze Dark's, nearly black on black). Taken
    // from the window's palette, which a new colour scheme changes.
    QPalette boxPalette = m_box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor base = palette().color(group, QPalette::Base);
        QColor placeholder = palette().color(group, QPalette::PlaceholderText);
        // A colour with transparency is seen blended into the box.
        const QColor seen =
            QColor::fromRgbF(base.redF() + (placeholder.redF() - base.redF()) * placeholder.alphaF(),
                             base.greenF() + (placeholder.greenF() - base.greenF()) * placeholder.alphaF(),
                             base.blueF() + (placeholder.blueF() - base.blueF()) * placeholder.alphaF());
        if (Colours::contrast(seen, base) < Colours::TextContrast)
            placeholder = PresetRowDelegate::dimmed(palette().color(group, QPalette::Text), base);
        boxPalette.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    m_box->setPalette(boxPalette);
}

bool QuickOpenWindow::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        keepPlaceholderReadable();
    // Leaving the window puts it away, as Escape does.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

bool QuickOpenWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QCoreApplication::sendEvent(m_list, key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
