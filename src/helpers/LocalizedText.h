#pragma once
#include <QString>
#include <optional>

// `english` when the saved interface language does not begin with "ar" and `english` is present
// and not empty; `arabic` otherwise. The language is read from the store at each call.
QString localizedText(const QString &arabic, const std::optional<QString> &english);
