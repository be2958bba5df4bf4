// One paint of the posts grid with 30 posts whose titles run to 120 and to 400 characters, in a
// 1280 x 640 grid (the posts screen's at 1280 x 720): the first paint, which fits every title in
// view, and a later one, as each frame of the 130 ms focus fade paints. Target: a paint well under
// a frame, at most 16 ms. Beside them, what fitting the same titles one character at a time (as
// every paint once did) costs for one paint.
#include "presentation/kit/PostDelegate.h"
#include "presentation/kit/TileView.h"
#include "presentation/theme/MyThemApp.h"

#include "ScreenBenchMain.h"
#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPosts = 30;
constexpr double kTargetMs = 16;
constexpr int kLaterPaints = 20;

QString titleOf(int i, int length)
{
    QString t = QStringLiteral("Post %1: ").arg(i);
    const QStringList words{QStringLiteral("cartoon"), QStringLiteral("evening"), QStringLiteral("friends"),
                            QStringLiteral("adventure"), QStringLiteral("music"), QStringLiteral("island")};
    for (int w = 0; t.size() < length; ++w) t += words.at((i + w) % words.size()) + QLatin1Char(' ');
    return t.left(length);
}

// The fitting every paint did before: cut one character at a time until it fits.
QString fitByCharacter(const QFontMetricsF &fm, const QRectF &box, const QString &text)
{
    if (fm.boundingRect(box, Qt::TextWordWrap, text).height() <= box.height() + 1) return text;
    QString shown = text;
    while (!shown.isEmpty() && fm.boundingRect(box, Qt::TextWordWrap, shown + QStringLiteral("…")).height() > box.height() + 1)
        shown.chop(1);
    return shown + QStringLiteral("…");
}

double msOf(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void BM_PostPaint(benchmark::State &state)
{
    const int length = int(state.range(0));
    for (auto _ : state) {
        QList<TelegramPost> posts;
        for (int i = 0; i < kPosts; ++i) {
            TelegramPost p;
            p.id = i;
            p.title = titleOf(i, length);
            posts << p;
        }
        TileView view(PostDelegate::layout(), ScrollRule::rowToTop, TileFade::Style{130, true, true});
        auto delegate = std::make_unique<PostDelegate>();
        delegate->setPosts(posts);
        view.setDelegate(std::move(delegate));
        view.resize(1280, 640);
        view.setCurrent(0, true);
        view.finishLook();
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        // Glyphs and looks drawn once already (with other titles), as on a screen that has painted.
        {
            TileView warm(PostDelegate::layout(), ScrollRule::rowToTop, TileFade::Style{130, true, true});
            auto other = std::make_unique<PostDelegate>();
            QList<TelegramPost> others = posts;
            for (TelegramPost &p : others) p.title = QStringLiteral("Warm ") + p.title;
            other->setPosts(others);
            warm.setDelegate(std::move(other));
            warm.resize(view.size());
            warm.setCurrent(0, true);
            warm.finishLook();
            warm.render(&frame);
        }

        QElapsedTimer t;
        t.start();
        view.render(&frame);
        const double first = msOf(t);
        // The quickest of the later paints: on a shared machine the others also hold its waits.
        double later = 1e9;
        for (int i = 0; i < kLaterPaints; ++i) {
            t.restart();
            view.render(&frame);
            later = std::min(later, msOf(t));
        }

        // The same titles in view fitted the old way, for one paint.
        const QFontMetricsF fm(MyThemApp::font(15, QFont::Bold));
        const auto [from, to] = view.shownRange();
        t.restart();
        for (int i = from; i <= to; ++i) {
            const QRectF box = view.tileRect(i);
            const qreal captionHeight = 2 * fm.height() + 16;
            const QRectF text = QRectF(box.left(), box.bottom() - captionHeight, box.width(), captionHeight)
                                    .adjusted(10, 8, -10, -8);
            benchmark::DoNotOptimize(fitByCharacter(fm, text, posts.at(i).title));
        }
        const double byCharacter = msOf(t);
        t.restart();
        for (int i = from; i <= to; ++i) {
            const QRectF box = view.tileRect(i);
            const qreal captionHeight = 2 * fm.height() + 16;
            const QSizeF text(box.width() - 20, captionHeight - 16);
            benchmark::DoNotOptimize(TextFit::fitWrapped(posts.at(i).title, MyThemApp::font(15, QFont::Bold), text));
        }
        const double fitting = msOf(t);

        state.counters["first_paint_ms"] = first;
        state.counters["later_paint_ms"] = later;
        state.counters["old_fitting_ms"] = byCharacter;
        state.counters["fitting_ms"] = fitting;
        std::printf("%d posts, %d-character titles, %d tiles in view: a paint %.2f ms (target <= %.0f ms), the first "
                    "one, which fits the titles, %.2f ms; fitting the titles in view %.2f ms once, where cutting them a "
                    "character at a time took %.2f ms on every paint\n",
                    kPosts, length, to - from + 1, later, kTargetMs, first, fitting, byCharacter);
        const QByteArray what = QByteArray::number(length) + "-character post titles, one paint";
        printVerdict(what.constData(), later, kTargetMs, "ms");
    }
}
BENCHMARK(BM_PostPaint)->Arg(120)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return runScreenBenchmarks(argc, argv); }
