/*
 * Looks up interface texts by key in the translation tables, which are turned into hashes once.
 * setLocale() resolves an ordered chain of up to three tables and emits localeChanged. translate()
 * walks that chain and returns the key itself when no table has it or no locale was ever set. The
 * i18n::tr functions forward to the one shared instance; the parameter form fills "@name"
 * placeholders after the lookup.
 */
#include "helpers/Translator.h"

#include "helpers/AppTranslations.h"

using namespace Qt::StringLiterals;

namespace {

const QString kFallbackTable = u"en_US"_s;

using TextHash = QHash<QString, QString>;

struct NamedHash {
    QString name;
    TextHash texts;
};

// Hashes of the tables, built once, in the tables' own order.
const QList<NamedHash> &tableHashes()
{
    // The list is never changed after this, so the pointers into it that m_chain keeps stay valid.
    static const QList<NamedHash> hashes = [] {
        QList<NamedHash> result;
        for (const auto &[name, table] : AppTranslations::keys()) {
            TextHash texts;
            texts.reserve(table.size());
            for (const auto &[key, text] : table)
                texts.insert(key, text);
            result.append({name, std::move(texts)});
        }
        return result;
    }();
    return hashes;
}

const TextHash *tableNamed(const QString &name)
{
    for (const NamedHash &table : tableHashes()) {
        if (table.name == name)
            return &table.texts;
    }
    return nullptr;
}

const TextHash *firstTableOfLanguage(const QString &languageCode)
{
    // The underscore keeps a short language code from matching a table whose code merely begins
    // with the same letters.
    const QString prefix = languageCode + u'_';
    for (const NamedHash &table : tableHashes()) {
        if (table.name.startsWith(prefix))
            return &table.texts;
    }
    return nullptr;
}

} // namespace

Translator::Translator(QObject *parent) : QObject(parent) {}

Translator &Translator::instance()
{
    static Translator translator;
    return translator;
}

void Translator::setLocale(const AppLocale &locale)
{
    m_locale = locale;
    // Resolved once per change so that each lookup is at most three hash probes:
    // exact table, then the first table of the language, then the English fallback.
    m_chain.clear();
    if (!locale.countryCode.isEmpty()) {
        if (const TextHash *exact = tableNamed(locale.name()))
            m_chain.append(exact);
    }
    // contains() skips a table already in the chain: for "ar_SA", the exact table and the first
    // Arabic table are the same one.
    if (const TextHash *sameLanguage = firstTableOfLanguage(locale.languageCode);
        sameLanguage && !m_chain.contains(sameLanguage))
        m_chain.append(sameLanguage);
    if (const TextHash *fallback = tableNamed(kFallbackTable); fallback && !m_chain.contains(fallback))
        m_chain.append(fallback);
    Q_EMIT localeChanged();
}

bool Translator::isRightToLeft() const
{
    return m_locale && isRightToLeftLanguage(m_locale->languageCode);
}

QString Translator::translate(const QString &key) const
{
    // Without a locale the chain is empty, so the key is shown as it is.
    if (!m_locale)
        return key;
    for (const TextHash *table : m_chain) {
        const auto found = table->constFind(key);
        if (found != table->cend())
            return found.value();
    }
    return key;
}

QString Translator::translate(const QString &key, const QList<QPair<QString, QString>> &params) const
{
    QString text = translate(key);
    for (const auto &[name, value] : params) {
        // A nameless parameter would match every "@" in the text.
        if (name.isEmpty())
            continue;
        // With ("count", "3"), "@count left" gives "3 left". Each parameter replaces every
        // occurrence, in list order, so a name that is a prefix of another must come after it.
        text.replace(u'@' + name, value);
    }
    return text;
}

QString i18n::tr(const QString &key)
{
    return Translator::instance().translate(key);
}

QString i18n::tr(const QString &key, const QList<QPair<QString, QString>> &params)
{
    return Translator::instance().translate(key, params);
}
