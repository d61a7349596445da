// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/folderlist.h"

#include "filesystem/pathprobe.h"
#include "look/colours.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr int IndentPixels = 8;
constexpr int MinimumTextPixels = 120;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int DeepestRole = Qt::UserRole + 2; // the depth of the deepest row
// How long a move may be pending before the list shows a busy cursor.
constexpr int BusyCursorDelayMs = 250;

// Splits "/home/user" into "/", "home", "user".
QStringList componentsOf(const QString& path)
{
    QStringList parts{QStringLiteral("/")};
    parts += path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts;
}

QString absoluteFolder(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

// Draws each entry indented by its depth.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // In a deep folder the outermost steps fold up, so the names stay in the
        // list and each subfolder still stands one step in from its parent.
        const int steps = qMax(0, (option.rect.width() - MinimumTextPixels) / IndentPixels);
        const int folded = qMax(0, index.data(DeepestRole).toInt() - steps);
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + qMax(0, index.data(DepthRole).toInt() - folded) * IndentPixels);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};
} // namespace

// The rows of the list: the path's components, then the subfolder names. Two
// shared icons; nothing is computed per row beyond its text.
class FolderListModel : public QAbstractListModel
{
public:
    explicit FolderListModel(QObject* parent)
        : QAbstractListModel(parent)
        , m_openIcon(Colours::readableIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)))
        , m_closedIcon(Colours::readableIcon(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)))
    {
    }

    void reset(QString path, QStringList subfolders)
    {
        beginResetModel();
        m_path = std::move(path);
        m_ancestors = componentsOf(m_path);
        m_subfolders = std::move(subfolders);
        endResetModel();
    }

    const QString& path() const { return m_path; }
    int currentRow() const { return int(m_ancestors.size()) - 1; }

    QString text(int row) const
    {
        return row <= currentRow() ? m_ancestors.at(row) : m_subfolders.at(row - currentRow() - 1);
    }

    QString pathOf(int row) const
    {
        if (row > currentRow())
            return (m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/')) + text(row);
        QString path;
        for (int i = 1; i <= row; ++i)
            path += QLatin1Char('/') + m_ancestors.at(i);
        return path.isEmpty() ? QStringLiteral("/") : path;
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_ancestors.size() + m_subfolders.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return text(row);
        case Qt::DecorationRole:
            return row <= currentRow() ? m_openIcon : m_closedIcon;
        case DepthRole:
            return row <= currentRow() ? row : currentRow() + 1;
        case DeepestRole:
            return m_subfolders.isEmpty() ? currentRow() : currentRow() + 1;
        default:
            return {};
        }
    }

private:
    QString m_path;
    QStringList m_ancestors;
    QStringList m_subfolders;
    QIcon m_openIcon;
    QIcon m_closedIcon;
};

struct FolderList::Reading
{
    QString folder;
    Move move;
    Background::Ticket ticket;
};

FolderList::FolderList(std::shared_ptr<const DiskAccess> disk, QWidget* parent)
    : QListView(parent)
    , m_disk(std::move(disk))
    , m_model(new FolderListModel(this))
    , m_busyCursor(new QTimer(this))
{
    setModel(m_model);
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true); // one row height for all: a huge folder lays out at once
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { activateRow(index.row()); });
    m_busyCursor->setSingleShot(true);
    m_busyCursor->setInterval(BusyCursorDelayMs);
    connect(m_busyCursor, &QTimer::timeout, this, [this] {
        if (isBusy())
            viewport()->setCursor(Qt::BusyCursor);
    });
    readFirst({absoluteFolder(QDir::currentPath()), absoluteFolder(QDir::homePath()), QStringLiteral("/")});
}

FolderList::~FolderList() = default;

QString FolderList::path() const { return m_model->path(); }

QString FolderList::targetPath() const { return m_reading ? m_reading->folder : path(); }

bool FolderList::isReading() const
{
    return m_reading != nullptr || std::any_of(m_firstReads.begin(), m_firstReads.end(),
                                               [](const Background::Ticket& place) { return place.isPending(); });
}

// A busy cursor while a move asked for is pending, or nothing is shown yet: a
// place to start at that answers late does not keep the list busy.
bool FolderList::isBusy() const { return m_reading != nullptr || (path().isEmpty() && isReading()); }

void FolderList::readFirst(const QStringList& places)
{
    m_firstReads.resize(size_t(places.size()));
    for (size_t rank = 0; rank < m_firstReads.size(); ++rank) {
        const QString& folder = places.at(qsizetype(rank));
        m_firstReads[rank] =
            PathProbe::subfolders(m_disk, folder, [this, rank, folder](const PathProbe::Subfolders& names) {
                firstRead(rank, folder, names);
            });
    }
    m_busyCursor->start();
}

// Apart from the moves asked for: the list shows where it starts while a move
// asked for before that is still being read, and a better place that answers
// late replaces a worse one shown meanwhile.
void FolderList::firstRead(size_t rank, const QString& folder, const PathProbe::Subfolders& names)
{
    if (!names || rank >= m_firstShown)
        return;
    // Every worse place is given up; the better ones, still pending, may come yet.
    for (size_t worse = rank + 1; worse < m_firstReads.size(); ++worse)
        m_firstReads[worse].cancel();
    const bool best = std::none_of(m_firstReads.begin(), m_firstReads.begin() + qsizetype(rank),
                                   [](const Background::Ticket& better) { return better.isPending(); });
    m_firstShown = best ? SIZE_MAX : rank;
    if (best)
        m_firstReads.clear();
    land(folder, *names, Move::Quiet, Landing::First);
}

void FolderList::setPath(const QString& path, Move move)
{
    const QString folder = absoluteFolder(path);
    if (m_reading && m_reading->folder == folder) {
        // Already on its way; an announced ask makes the landing announced.
        if (move == Move::Announced) {
            m_reading->move = move;
            Q_EMIT moveAsked(folder);
        }
        return;
    }
    auto reading = std::make_unique<Reading>(Reading{folder, move, {}});
    reading->ticket = PathProbe::subfolders(m_disk, folder, [this, folder](const PathProbe::Subfolders& names) {
        const Move landing = m_reading->move;
        stopReading();
        if (names)
            land(folder, *names, landing);
        else
            refused(folder);
    });
    m_reading = std::move(reading); // gives up the move before, if any
    m_busyCursor->start();
    if (move == Move::Announced)
        Q_EMIT moveAsked(folder);
}

void FolderList::stopReading()
{
    m_reading.reset();
    settleCursor();
}

void FolderList::settleCursor()
{
    if (isBusy())
        return;
    m_busyCursor->stop();
    viewport()->unsetCursor();
}

void FolderList::land(const QString& folder, QStringList names, Move move, Landing landing)
{
    if (landing == Landing::Asked) {
        m_firstReads.clear(); // a move asked for outranks every place to start at
        m_firstShown = SIZE_MAX;
    }
    const bool changed = folder != m_model->path();
    m_model->reset(folder, std::move(names));
    const QModelIndex current = m_model->index(m_model->currentRow());
    setCurrentIndex(current);
    scrollTo(current, QAbstractItemView::PositionAtCenter); // its parent above, its first subfolders below
    Q_EMIT moved(folder);
    settleCursor();
    if (changed && move == Move::Announced)
        Q_EMIT pathChanged(folder);
}

void FolderList::refused(const QString& folder) { Q_EMIT pathRefused(folder); }

void FolderList::showListing(const QString& folder, const QStringList& subfolders)
{
    stopReading();
    land(absoluteFolder(folder), PathProbe::ordered(subfolders), Move::Announced);
}

int FolderList::count() const { return m_model->rowCount(); }

QString FolderList::entryText(int row) const { return m_model->text(row); }

QString FolderList::entryPath(int row) const { return m_model->pathOf(row); }

int FolderList::currentFolderRow() const { return m_model->currentRow(); }

void FolderList::activateRow(int row)
{
    if (row >= 0 && row < count())
        setPath(entryPath(row));
}

void FolderList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The list usually finds its folder before its owner gives it its size: centre
    // the folder again for the rows it now shows, so its parent stays in view.
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activateRow(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
