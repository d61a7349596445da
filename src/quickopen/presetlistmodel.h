// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quickopen/presetorder.h"

#include <QAbstractListModel>
#include <QList>

// The rows of the quick-open list: the presets that match, in the order given.
// Each row reads as its caption; a screen reader hears the caption with its menu
// item and the folder.
class PresetListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        MenuCaptionRole = Qt::UserRole + 1,
        PathRole,
        MenuRole,
        ButtonRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setPresets(QList<QuickPreset> presets, QList<int> order);
    // Another order of the same presets.
    void setOrder(QList<int> order);
    const QList<QuickPreset>& presets() const { return m_presets; }
    const QuickPreset& presetAt(int row) const { return m_presets.at(m_order.at(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QuickPreset> m_presets;
    QList<int> m_order;
};
