#pragma once
#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <functional>

// Texts fitted to their tiles, kept by text, font and room: fitting a long title costs many text
// layouts, and a tile is painted on every frame of a focus fade or a scroll. Bounded: it starts
// over once it holds kMaxEntries fits.
class TextFit final {
public:
    static constexpr int kMaxEntries = 4096;

    // The text word-wrapped in `box` with the font, cut with an ellipsis where it does not fit.
    QString wrapped(const QString &text, const QFont &font, QSizeF box);
    // Any other fitting, computed once by `fit` for the same text, font and room.
    QString cached(const QString &text, const QFont &font, QSizeF room, const std::function<QString()> &fit);

    int size() const { return int(m_fits.size()); }
    void clear() { m_fits.clear(); }

    // The uncached fitting `wrapped` does (for tests and benchmarks).
    static QString fitWrapped(const QString &text, const QFont &font, QSizeF box);

private:
    QString remember(const QString &key, const std::function<QString()> &fit);

    QHash<QString, QString> m_fits;
};
