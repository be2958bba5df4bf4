#include "presentation/kit/TextFit.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace {
QString keyOf(const QString &text, const QFont &font, QSizeF room, QChar kind)
{
    return font.key() + kind + QString::number(room.width()) + QLatin1Char('x') + QString::number(room.height())
        + QLatin1Char('|') + text;
}
} // namespace

QString TextFit::fitWrapped(const QString &text, const QFont &font, QSizeF box)
{
    const QFontMetricsF fm(font);
    const QRectF area(QPointF(), box);
    const auto fits = [&](const QString &shown) {
        return fm.boundingRect(area, Qt::TextWordWrap, shown).height() <= box.height() + 1;
    };
    // One layout of the whole text tells where the lines that fit end; only starts up to the end
    // of the first line that does not fit can fit with the ellipsis, so a long text costs no more
    // than a short one.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    int limit = -1;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        height += line.height();
        if (height > box.height() + 1) {
            limit = line.textStart() + line.textLength();
            break;
        }
    }
    layout.endLayout();
    if (limit < 0 && fits(text)) return text;
    // The longest start that fits with the ellipsis, by halving rather than one character at a
    // time: a longer start never takes fewer lines.
    const QString ellipsis = QStringLiteral("…");
    int lo = 0;
    int hi = limit < 0 ? int(text.size()) : std::min(int(text.size()), limit);
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(text.left(mid) + ellipsis)) lo = mid;
        else hi = mid - 1;
    }
    return text.left(lo) + ellipsis;
}

QString TextFit::wrapped(const QString &text, const QFont &font, QSizeF box)
{
    return remember(keyOf(text, font, box, QLatin1Char('w')), [&] { return fitWrapped(text, font, box); });
}

QString TextFit::cached(const QString &text, const QFont &font, QSizeF room, const std::function<QString()> &fit)
{
    return remember(keyOf(text, font, room, QLatin1Char('#')), fit);
}

QString TextFit::remember(const QString &key, const std::function<QString()> &fit)
{
    const auto it = m_fits.constFind(key);
    if (it != m_fits.cend()) return *it;
    if (m_fits.size() >= kMaxEntries) m_fits.clear();
    const QString fitted = fit();
    m_fits.insert(key, fitted);
    return fitted;
}
