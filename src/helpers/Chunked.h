#pragma once
#include <QList>

// Consecutive runs of `size` elements in order, the last one shorter when the length is not a
// multiple of `size`; an empty list (or a size below 1) gives no runs. The activity lists and the
// kid home lay their tiles out in such rows.
template <class T>
QList<QList<T>> chunked(const QList<T> &list, qsizetype size)
{
    QList<QList<T>> runs;
    if (size < 1) return runs;
    for (qsizetype i = 0; i < list.size(); i += size) runs << list.mid(i, size);
    return runs;
}
