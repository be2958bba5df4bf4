#include "logic/SearchHit.h"
#include "presentation/screens/player/VodTrackPanel.h"
#include "presentation/screens/search/SearchResultTile.h"
#include "presentation/kit/SectionPosterTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include "presentation/widgets/ParagraphLabel.h"
#include "support/ui/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <functional>

// Which side each text is drawn on under either direction.
//
// Rows that draw a short text beside an icon or picture: the text must start at the icon's side
// in both directions. Painting right-aligned text without an absolute alignment under
// right-to-left lets the painter mirror it a second time, to the far end of the row.
namespace {

// A row drawn with the given text at the given direction.
using Render = std::function<QImage(const QString &text, Qt::LayoutDirection direction)>;

constexpr int kRowWidth = 480;

QImage paintedRow(const QSize &size, Qt::LayoutDirection direction, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    // A widget's painter takes the widget's direction; the tiles draw through such a painter.
    p.setLayoutDirection(direction);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

QImage grabbed(QWidget &widget, Qt::LayoutDirection direction, const QSize &size)
{
    widget.setLayoutDirection(direction);
    widget.resize(size);
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

SectionPosterTile::Look look(Qt::LayoutDirection direction)
{
    SectionPosterTile::Look l;
    l.icon = 0xf26c;
    l.rtl = direction == Qt::RightToLeft;
    return l;
}

Render channelRow()
{
    return [](const QString &text, Qt::LayoutDirection direction) {
        return paintedRow(QSize(kRowWidth, 50), direction, [&](QPainter &p) {
            SectionPosterTile::paintChannelRow(p, QRectF(0, 0, kRowWidth, 50), text, look(direction));
        });
    };
}

Render continueWatchingCaption()
{
    return [](const QString &text, Qt::LayoutDirection direction) {
        return paintedRow(QSize(kRowWidth, 300), direction, [&](QPainter &p) {
            SectionPosterTile::paintPoster(p, QRectF(0, 0, kRowWidth, 300), PosterTileData{{}, text, {{30.0, 60.0}}},
                                           QPixmap(), look(direction));
        });
    };
}

Render searchResult()
{
    return [](const QString &text, Qt::LayoutDirection direction) {
        ChannelLive channel;
        channel.name = text;
        SearchResultTile tile(SearchHit{SearchHit::Type::live, channel}, false, {});
        return grabbed(tile, direction, QSize(kRowWidth, SearchResultTile::kHeight));
    };
}

Render trackRow()
{
    return [](const QString &text, Qt::LayoutDirection direction) {
        // A blank label, not an empty one: an empty label shows the numbered fallback.
        VodTrackPanel panel(true, {{1, text.isEmpty() ? QStringLiteral(" ") : text}}, -1, {});
        return grabbed(panel, direction, QSize(VodTrackPanel::kWidth, panel.sizeHint().height()));
    };
}

Render trailerTitle()
{
    return [](const QString &text, Qt::LayoutDirection direction) {
        // Not a YouTube id: no player is made, the header is drawn all the same.
        DialogTrailerYoutube dialog(QStringLiteral("x"), {}, text);
        return grabbed(dialog, direction, QSize(kRowWidth, dialog.heightForWidth(kRowWidth)));
    };
}

// The columns where the two pictures differ: where the text was drawn.
std::pair<int, int> changedColumns(const QImage &with, const QImage &without)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < with.width(); ++x)
        for (int y = 0; y < with.height(); ++y)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

Q_DECLARE_METATYPE(Render)

class tst_TextDirection final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
    }

    void textBesideItsIcon_data()
    {
        QTest::addColumn<Render>("render");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char *, Render>> kinds{
            {"favourite channel row", channelRow()},
            {"continue-watching caption", continueWatchingCaption()},
            {"search result", searchResult()},
            {"player track row", trackRow()},
            {"trailer title", trailerTitle()},
        };
        for (const auto &[name, render] : kinds) {
            QTest::newRow(qPrintable(QStringLiteral("%1, right-to-left").arg(QLatin1String(name))))
                << render << Qt::RightToLeft << QStringLiteral("قناة");
            QTest::newRow(qPrintable(QStringLiteral("%1, left-to-right").arg(QLatin1String(name))))
                << render << Qt::LeftToRight << QStringLiteral("Tom");
        }
    }
    void textBesideItsIcon()
    {
        QFETCH(Render, render);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, text);
        const QImage with = render(text, direction);
        const QImage without = render(QString(), direction);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))
                                .remove(QLatin1Char(','));
        QDir().mkpath(Screenshot::folder());
        with.save(Screenshot::folder() + QStringLiteral("/row-text-") + tag + QStringLiteral(".png"));

        const auto [first, last] = changedColumns(with, without);
        QVERIFY2(first >= 0, "the text was not drawn");
        // The icon or picture is at the start side: right under right-to-left.
        const bool rtl = direction == Qt::RightToLeft;
        const int startGap = rtl ? with.width() - 1 - last : first;
        const int endGap = rtl ? first : with.width() - 1 - last;
        QVERIFY2(startGap < endGap / 2,
                 qPrintable(QStringLiteral("text at columns %1..%2 of %3").arg(first).arg(last).arg(with.width())));
    }

    // A paragraph is drawn as a label of its own text's direction would draw it, on the page's side.
    void paragraphInItsOwnDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("page");
        QTest::addColumn<QStringList>("paragraphs");
        const QString english = QStringLiteral("Colours go missing.");
        const QString arabic = QStringLiteral("تختفي الألوان.");
        QTest::newRow("English on an Arabic page") << Qt::RightToLeft << QStringList{english};
        QTest::newRow("Arabic on an Arabic page") << Qt::RightToLeft << QStringList{arabic};
        QTest::newRow("Arabic on an English page") << Qt::LeftToRight << QStringList{arabic};
        QTest::newRow("both, each its own way") << Qt::RightToLeft << QStringList{english, arabic};
    }
    void paragraphInItsOwnDirection()
    {
        QFETCH(Qt::LayoutDirection, page);
        QFETCH(QStringList, paragraphs);
        const QFont font = MyThemApp::font(16);
        const int width = 420;
        const Qt::Alignment side = Qt::AlignAbsolute | (page == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);

        ParagraphLabel label;
        label.setFont(font);
        label.setLayoutDirection(page);
        label.setAlignment(Qt::AlignLeading | Qt::AlignTop);
        label.setText(paragraphs.join(QLatin1Char('\n')));
        const int height = label.heightForWidth(width);
        label.resize(width, height);
        const QImage drawn = label.grab().toImage();

        // The reference: one plain label per paragraph, each set to its text's own direction,
        // as far apart as the lines of one label.
        const int leading = QFontMetrics(font).leading();
        QImage expected(drawn.size(), drawn.format());
        // The gap between paragraphs shows the label's background, as a grab draws it.
        expected.fill(label.palette().color(QPalette::Window));
        QPainter p(&expected);
        int y = -leading;
        for (const QString &paragraph : paragraphs) {
            y += leading;
            QLabel one(paragraph);
            one.setFont(font);
            one.setWordWrap(true);
            one.setLayoutDirection(paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            one.setAlignment(side | Qt::AlignTop);
            one.resize(width, one.heightForWidth(width));
            p.drawImage(0, y, one.grab().toImage());
            y += one.height();
        }
        p.end();
        QCOMPARE(y, height);
        QCOMPARE(drawn, expected);
    }
};

QTEST_MAIN(tst_TextDirection)
#include "tst_TextDirection.moc"
