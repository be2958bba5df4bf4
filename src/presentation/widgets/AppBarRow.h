#pragma once
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QList>
#include <QWidget>

// Pieces the header bars build their rows from.
namespace AppBarRow {
// Fixed empty space `width` pixels wide.
inline QWidget *gap(int width, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setFixedSize(width, 1);
    return w;
}

// Replaces the views in `row` (the layout of `box`) with `actions`, in their order; `box` takes
// ownership and the old views are deleted.
inline void replaceActions(QHBoxLayout *row, QWidget *box, const QList<QWidget *> &actions)
{
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget()) w->deleteLater();
        delete item;
    }
    for (QWidget *action : actions) {
        action->setParent(box);
        row->addWidget(action, 0, Qt::AlignVCenter);
        action->show();
    }
}
} // namespace AppBarRow
