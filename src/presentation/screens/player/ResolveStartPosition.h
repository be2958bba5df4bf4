#pragma once
#include "repository/models/WatchingModel.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The start position, in seconds, to hand to the movie or series player for the title `id`:
// the saved position of the first entry for it when the user chose to continue (as saved, with
// any fraction), and nothing when there is no entry, no saved position, no screen to ask on, or
// the user chose to start over or closed the question.
QCoro::Task<std::optional<double>> resolveStartPosition(QWidget *context, QList<WatchingModel> entries, QString id);
