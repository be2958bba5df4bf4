/*
 * Builds one guide row from an EpgModel: the start–end time, a NOW badge and a red title while
 * checkEpgTimeIsNow says the programme runs, and the title and description after Base64 and strict
 * UTF-8 decoding. The constructor decodes and lays out everything except the description text.
 * resizeEvent fills that text through twoLines once the width is known, so it is cut to the width
 * the row really has. retranslate sets the badge text, and the constructor calls it once at its
 * end.
 */
#include "presentation/screens/live/EpgEntryView.h"

#include "helpers/TimeHelpers.h"
#include "helpers/Translator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringDecoder>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Returns nothing when the Base64 is malformed, when the input holds a NUL or any character above
// 0x7f, or when the bytes are not valid UTF-8. The Stateless flag keeps each call independent of
// earlier input.
std::optional<QString> decodeOne(const QString &text)
{
    const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || text.contains(QChar(u'\0'))) return std::nullopt;
    for (QChar c : text)
        if (c.unicode() > 0x7f) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = utf8.decode(*bytes);
    if (utf8.hasError()) return std::nullopt;
    return out;
}

QLabel *label(int px, QFont::Weight weight, const QColor &colour, QWidget *parent)
{
    return plainTextLabel(MyThemApp::font(px, weight), colour, parent);
}

// Texts of either script start at the start side of the layout.
Qt::Alignment startAligned(const QWidget *w)
{
    return Qt::AlignAbsolute | (w->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

} // namespace

EpgEntryView::Texts EpgEntryView::decode(const QString &title, const QString &description)
{
    Texts out;
    const std::optional<QString> t = decodeOne(title);
    if (!t) return out;
    out.title = *t;
    if (const std::optional<QString> d = decodeOne(description)) out.description = *d;
    return out;
}

QString EpgEntryView::timeText(const EpgModel &entry)
{
    return getTimeFromDate(entry.start) + QStringLiteral(" \u2013 ") + getTimeFromDate(entry.end);
}

EpgEntryView::EpgEntryView(const EpgModel &entry, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_now = checkEpgTimeIsNow(entry.start, entry.end);
    m_time = timeText(entry);
    m_texts = decode(entry.title, entry.description);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    // The badge exists only for a running programme, so m_badge stays null otherwise and
    // retranslate skips it.
    if (m_now) {
        m_badge = label(10, QFont::Bold, Qt::white, this);
        m_badge->setAutoFillBackground(true);
        QPalette p = m_badge->palette();
        p.setColor(QPalette::Window, MyThemApp::primary());
        m_badge->setPalette(p);
        m_badge->setContentsMargins(6, 2, 6, 2);
        line->addWidget(m_badge);
    }
    QLabel *time = label(12, QFont::Normal, MyThemApp::muted(), this);
    // Times read left to right in both languages.
    time->setText(QStringLiteral("\u2066") + m_time + QStringLiteral("\u2069"));
    line->addWidget(time);
    line->addStretch(1);
    column->addLayout(line);
    if (!m_texts.title.isEmpty()) {
        QLabel *title = label(14, QFont::Bold, m_now ? MyThemApp::primary() : QColor(Qt::white), this);
        title->setText(m_texts.title);
        title->setAlignment(startAligned(this));
        // The Ignored horizontal policy lets the label shrink below its text width instead of
        // widening the row for a long title.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(title);
    }
    if (!m_texts.description.isEmpty()) {
        QLabel *desc = label(12, QFont::Normal, MyThemApp::dimmedWhite(), this);
        desc->setWordWrap(true);
        desc->setAlignment(startAligned(this));
        desc->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(desc);
        // No text is set here; resizeEvent sets it, because only there is the real width known.
        m_descLabel = desc;
    }
    retranslate();
}

void EpgEntryView::retranslate()
{
    if (m_badge) m_badge->setText(i18n::tr(QStringLiteral("now_badge")));
}

QString EpgEntryView::twoLines(const QString &text, const QFont &font, int width)
{
    // Before the row has a width, or while the margins are wider than it, the text is returned
    // whole.
    if (width <= 0) return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QList<QPair<int, int>> lines;
    // A third line is enough to know that the text does not fit in two, so layout stops there.
    while (lines.size() < 3) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    // With three or more lines, the first line is kept, trimmed. Everything from the second line
    // on is collapsed to single spaces and elided into one line of the given width.
    if (lines.size() <= 2) return text;
    const QFontMetrics fm(font);
    const QString first = text.mid(lines[0].first, lines[0].second).trimmed();
    const QString rest = text.mid(lines[1].first).simplified();
    return first + QChar(u'\n') + fm.elidedText(rest, Qt::ElideRight, width);
}

void EpgEntryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // width() - 24 is the row minus the 12 px left and right margins of the column.
    if (m_descLabel) m_descLabel->setText(twoLines(m_texts.description, m_descLabel->font(), width() - 24));
}
