#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The interface texts in English ("en_US") and Arabic ("ar_SA"). Both tables hold the same
// keys in the same order; texts may carry "@name"-style placeholders filled in by i18n::tr.
class AppTranslations final {
public:
    using Table = QList<QPair<QString, QString>>; // key, text; in table order

    // Table name to table, "en_US" first. Built once and shared.
    static const QList<QPair<QString, Table>> &keys();
};
