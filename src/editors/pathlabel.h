// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QFontMetrics;

// A one-line label for a folder path. A path too wide for it is cut in the
// middle with an ellipsis, whole folders first, so that its start and the
// folder's own name stay readable; the whole path is its text and its tooltip.
class PathLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PathLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    // The path of a folder that is not there now (an unplugged drive), with a
    // note that says so.
    void setMissingPath(const QString& path);
    // What the label draws at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QString elided(const QString& path, const QFontMetrics& metrics, int width);
};
