#pragma once
#include <QString>

// `english` while the saved interface language is not Arabic and `english` is not empty, else
// `arabic`. The language is read from the store at each call.
QString localizedText(const QString &arabic, const QString &english);
