#pragma once
#include "helpers/AppLocale.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <optional>

// Holds the interface language and turns translation keys into texts (tables of AppTranslations).
class Translator final : public QObject {
    Q_OBJECT
public:
    explicit Translator(QObject *parent = nullptr);

    // The process-wide translator that i18n::tr reads.
    static Translator &instance();

    void setLocale(const AppLocale &locale);
    std::optional<AppLocale> currentLocale() const { return m_locale; }
    bool isRightToLeft() const;

    // The text of the key in the current language; the key itself when no table holds it.
    QString translate(const QString &key) const;
    QString translate(const QString &key, const QList<QPair<QString, QString>> &params) const;

Q_SIGNALS:
    void localeChanged();

private:
    using TextHash = QHash<QString, QString>;

    std::optional<AppLocale> m_locale;
    // Tables to try in lookup order for the current locale; points into the shared hashes.
    QList<const TextHash *> m_chain;
};

namespace i18n {
QString tr(const QString &key);
// Replaces "@" + name by value for each pair, in the order given.
QString tr(const QString &key, const QList<QPair<QString, QString>> &params);
} // namespace i18n
