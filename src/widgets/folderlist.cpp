// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/folderlist.h"

#include "desktop/pathprobe.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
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
        , m_openIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon))
        , m_closedIcon(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon))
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

FolderList::FolderList(QWidget* parent)
    : QListView(parent)
    , m_model(new FolderListModel(this))
{
    setModel(m_model);
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true); // one row height for all: a huge folder lays out at once
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { activateRow(index.row()); });
    for (const QString& start : {QDir::currentPath(), QDir::homePath(), QStringLiteral("/")}) {
        if (setPath(start))
            break;
    }
}

QString FolderList::path() const { return m_model->path(); }

bool FolderList::setPath(const QString& path)
{
    const QString folder = absoluteFolder(path);
    QStringList names;
    if (!readSubfolders(folder, names))
        return false;
    const bool changed = folder != m_model->path();
    m_model->reset(folder, std::move(names));
    const QModelIndex current = m_model->index(m_model->currentRow());
    setCurrentIndex(current);
    scrollTo(current, QAbstractItemView::PositionAtCenter); // its parent above, its first subfolders below
    if (changed)
        Q_EMIT pathChanged(folder);
    return true;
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

bool FolderList::readSubfolders(const QString& path, QStringList& names)
{
    std::optional<QStringList> read = PathProbe::subfolders(path);
    if (!read)
        return false;
    // Visible folders first, then the hidden ones; each group sorted on a
    // case-folded copy made once per name, ties in case order.
    std::vector<std::tuple<bool, QString, QString>> found;
    found.reserve(std::size_t(read->size()));
    for (QString& name : *read) {
        const bool hidden = name.startsWith(QLatin1Char('.'));
        found.emplace_back(hidden, name.toCaseFolded(), std::move(name));
    }
    std::sort(found.begin(), found.end());
    QStringList sorted;
    sorted.reserve(qsizetype(found.size()));
    for (auto& entry : found)
        sorted.append(std::move(std::get<2>(entry)));
    names = std::move(sorted);
    return true;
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
