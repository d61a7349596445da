// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/presetlistmodel.h"

// Holds the presets and, separately, a list of indexes into them, so filtering and sorting replace
// only the index list. Row r shows m_presets[m_order[r]]: with the order {4, 0} there are two
// rows, preset 4 and then preset 0.
void PresetListModel::setPresets(QList<QuickPreset> presets, QList<int> order)
{
    // Both lists change within one reset, so no view reads a new preset list through old indexes.
    beginResetModel();
    m_presets = std::move(presets);
    m_order = std::move(order);
    endResetModel();
}

void PresetListModel::setOrder(QList<int> order)
{
    // A reset clears a view's current row, so the caller has to select one again.
    beginResetModel();
    m_order = std::move(order);
    endResetModel();
}

int PresetListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_order.size()); }

QVariant PresetListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_order.size())
        return {};
    const QuickPreset& preset = presetAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return preset.caption;
    // A row may draw its folder elided; the tooltip gives it whole.
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
    case PathRole:
        return preset.path;
    case Qt::AccessibleTextRole:
        //: How a screen reader names a row of the quick-open list: the preset's caption, then its menu item's.
        return tr("%1, in %2").arg(preset.caption, preset.menuCaption);
    case MenuCaptionRole:
        return preset.menuCaption;
    case MenuRole:
        return preset.menu;
    case ButtonRole:
        return preset.button;
    default:
        break;
    }
    return {};
}
