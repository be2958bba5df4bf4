// The storybooks: the child's stories as tiles walked by the remote, and the viewer over a real
// PDF served by local servers: the pager's label and buttons, the focus rule after page changes,
// the pages rendered off the UI thread and no more than a few kept, the error view for a broken or
// missing book, and the device token sent to the backend's origin only.
#include "platform/core/HttpClient.h"
#include "presentation/screens/comics/ComicsScreen.h"
#include "presentation/screens/comics/StorybookPager.h"
#include "presentation/screens/comics/StorybookViewer.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "repository/api/StorybookDownload.h"
#include "presentation/theme/MyThemApp.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"

#include "../games/KidActivityWorld.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
// A book of `pages` pages, each a coloured picture with its number.
QByteArray book(int pages)
{
    // The painter must be ended before the buffer is read, because ending it is what finishes the
    // PDF document; `buffer.data()` taken earlier would hold an incomplete file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    // At 72 dots per inch the writer's width and height come out in points, so an A5 landscape
    // page is about 595 by 420, and the 120-pixel number fits well inside it.
    writer.setResolution(72);
    QPainter p(&writer);
    const QList<QColor> colours{QColor(0xff, 0xd9, 0x3d), QColor(0x6b, 0xcb, 0x77), QColor(0x4d, 0x96, 0xff)};
    for (int i = 0; i < pages; ++i) {
        // The writer already has a first page when painting begins, so a new page is started only
        // between pages; calling it before the first page too would add a blank leading page.
        if (i > 0) writer.newPage();
        const QRect area(0, 0, writer.width(), writer.height());
        // The colours cycle by page index: with three colours, page 4 (i = 3, 3 % 3 = 0) reuses
        // the first colour.
        p.fillRect(area, colours[i % colours.size()]);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(120);
        p.setFont(font);
        p.drawText(area, Qt::AlignCenter, QString::number(i + 1));
    }
    p.end();
    return buffer.data();
}

// Only the body and content type are set here; status and delay keep whatever `ScriptReply`
// defaults to unless a caller overrides them.
ScriptReply pdf(const QByteArray &bytes)
{
    ScriptReply r;
    r.body = bytes;
    r.contentType = "application/pdf";
    return r;
}

// The cover defaults to none, so stories built without a third argument show no picture.
KidStory story(const QString &title, std::optional<QString> pdfUrl, std::optional<QString> cover = std::nullopt)
{
    KidStory s;
    s.title = title;
    s.pdfUrl = std::move(pdfUrl);
    s.coverImageUrl = std::move(cover);
    return s;
}
} // namespace

class tst_Storybooks final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The theme is applied once for the whole run, before any test function, to the application
    // object that `QTEST_MAIN` creates.
    void initTestCase() { MyThemApp::applyTo(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
    // Test mode sends `QStandardPaths` lookups to test-specific locations before each test
    // function, so nothing written lands in the user's real folders.
    void init() { QStandardPaths::setTestModeEnabled(true); }
    void threePagesPagedByKeys_data();
    void threePagesPagedByKeys();
    void aOnePageBookHasNoPageButtons();
    void pagesAreRenderedOffTheUiThreadAndFewAreKept();
    void brokenOrMissingBooksShowTheError_data();
    void brokenOrMissingBooksShowTheError();
    void aStalledBookServerShowsTheError();
    void theTokenGoesToTheBackendOriginOnly();
    void noTokenNoAuthorization();
    void storiesWalkedByKeys_data();
    void storiesWalkedByKeys();
    void openingAStory();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

void tst_Storybooks::threePagesPagedByKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("forward");
    // Arabic reads right to left, so the Left arrow moves forward there and Right moves forward in
    // English.
    QTest::newRow("arabic: left is forward") << QStringLiteral("ar_SA") << int(Qt::Key_Left);
    QTest::newRow("english: right is forward") << QStringLiteral("en_US") << int(Qt::Key_Right);
}

void tst_Storybooks::threePagesPagedByKeys()
{
    QFETCH(QString, language);
    QFETCH(int, forward);
    // Backward is whichever horizontal arrow is not forward: Right in Arabic, Left in English.
    const int backward = forward == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    KidActivityWorld w(language);
    w.server.script("GET", QStringLiteral("/books/three.pdf"), pdf(book(3)));
    auto *v = w.push(new StorybookViewer(story("Three", w.server.baseUrl().toString() + "/books/three.pdf")));
    // The load runs asynchronously, so the test polls for up to 20 seconds until the document
    // reports three pages.
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 3, 20000);
    const bool ar = language.startsWith("ar");
    QCOMPARE(v->pageLabelText(), ar ? QStringLiteral("صفحة 1 من 3") : QStringLiteral("Page 1 of 3"));
    QVERIFY(v->isPageLabelShown());
    // The viewer opens with focus on the close button, and on page 1 only the next button is
    // shown.
    QVERIFY(v->closeButton()->isFocused());
    QVERIFY(v->previousButton()->isHidden());
    QVERIFY(!v->nextButton()->isHidden());
    // The previous button lies on the start side: the right in Arabic.
    QVERIFY(ar ? v->nextButton()->x() < v->width() / 2 : v->nextButton()->x() > v->width() / 2);

    // From the close button the arrows turn the pages.
    w.key(forward);
    QCOMPARE(v->currentPage(), 2);
    QVERIFY(!v->previousButton()->isHidden() && !v->nextButton()->isHidden());
    // Going backward from page 1 is clamped: the page stays 1 on both presses.
    w.key(backward);
    QCOMPARE(v->currentPage(), 1);
    w.key(backward);
    QCOMPARE(v->currentPage(), 1);
    // Down reaches the next button; OK on it pages on to the end, where the focus moves to previous.
    w.key(Qt::Key_Down);
    QCOMPARE(v->focusIndex(), 2);
    QVERIFY(v->nextButton()->isFocused());
    // OK on next turns the page while focus stays on next, because next is still shown on page 2.
    w.key(Qt::Key_Return);
    QCOMPARE(v->currentPage(), 2);
    QCOMPARE(v->focusIndex(), 2);
    // A tap on the next button moves without taking the keys.
    QTest::mouseClick(v->nextButton(), Qt::LeftButton);
    QCOMPARE(v->currentPage(), 3);
    QVERIFY(v->nextButton()->isHidden());
    QCOMPARE(v->focusIndex(), 1);
    QVERIFY(v->previousButton()->isFocused());
    QCOMPARE(v->pageLabelText(), ar ? QStringLiteral("صفحة 3 من 3") : QStringLiteral("Page 3 of 3"));
    // Forward on the last page with focus on previous changes nothing; focus stays at index 1.
    w.key(forward);
    QCOMPARE(v->focusIndex(), 1);
    // After the window loses activation and comes back, the viewer must regain keyboard focus
    // before keys reach it again.
    w.deactivateAndReturn();
    QTRY_VERIFY(v->hasFocus());
    // OK on previous turns page 3 back to 2.
    w.key(Qt::Key_Return);
    QCOMPARE(v->currentPage(), 2);
    // Backward from previous on page 2 leaves focus on next (index 2), which is the state the
    // following Up/Down steps start from.
    w.key(backward);
    QCOMPARE(v->focusIndex(), 2);
    // Up and Down move focus between close and next, skipping previous.
    w.key(Qt::Key_Up);
    QCOMPARE(v->focusIndex(), 0);
    w.key(Qt::Key_Down);
    QCOMPARE(v->focusIndex(), 2);
    // Up returns focus to close, and OK on close pops the viewer back to the welcome route.
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Return);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

void tst_Storybooks::aOnePageBookHasNoPageButtons()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    w.server.script("GET", QStringLiteral("/books/one.pdf"), pdf(book(1)));
    auto *v = w.push(new StorybookViewer(story("One", w.server.baseUrl().toString() + "/books/one.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 1, 20000);
    QCOMPARE(v->pageLabelText(), QStringLiteral("Page 1 of 1"));
    // With a single page, both page buttons stay hidden, but the label still reads "Page 1 of 1".
    QVERIFY(v->previousButton()->isHidden() && v->nextButton()->isHidden());
    // Down still moves focus to index 1, the hidden previous button. Right and OK there change
    // neither the focus nor the page.
    w.key(Qt::Key_Down);
    QCOMPARE(v->focusIndex(), 1);
    w.key(Qt::Key_Right);
    QCOMPARE(v->focusIndex(), 1);
    w.key(Qt::Key_Return);
    QCOMPARE(v->currentPage(), 1);
    // Up from there returns to close, index 0.
    w.key(Qt::Key_Up);
    QCOMPARE(v->focusIndex(), 0);
    QVERIFY(v->closeButton()->isFocused());
}

void tst_Storybooks::pagesAreRenderedOffTheUiThreadAndFewAreKept()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    w.server.script("GET", QStringLiteral("/books/nine.pdf"), pdf(book(9)));
    auto *v = w.push(new StorybookViewer(story("Nine", w.server.baseUrl().toString() + "/books/nine.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 9, 20000);
    // Opening the book renders the first page and its neighbour; both are awaited before paging
    // starts.
    QTRY_VERIFY_WITH_TIMEOUT(v->pager()->hasRendered(1) && v->pager()->hasRendered(2), 20000);
    // At every page the kept set must stay within `kKeptPages` and hold only pages within one of
    // the current page; at page 5, for example, only 4, 5 and 6 may remain.
    for (int page = 2; page <= 9; ++page) {
        v->goToPage(page);
        QCOMPARE(v->currentPage(), page);
        QTRY_VERIFY_WITH_TIMEOUT(v->pager()->hasRendered(page), 20000);
        QVERIFY2(v->pager()->renderedPages().size() <= StorybookPager::kKeptPages,
                 qPrintable(QString::number(v->pager()->renderedPages().size())));
        for (int kept : v->pager()->renderedPages()) QVERIFY(std::abs(kept - page) <= 1);
    }
    // Pages outside the book change nothing.
    v->goToPage(10);
    v->goToPage(0);
    QCOMPARE(v->currentPage(), 9);
    // The viewer closing mid-render leaves nothing behind that could reach it.
    v->goToPage(5);
    w.nav->pop();
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
    QTest::qWait(200);
}

void tst_Storybooks::brokenOrMissingBooksShowTheError_data()
{
    // Each row sets the reply's status and body, plus the address the viewer is given; the path
    // column decides whether the scripted reply is reached at all.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("path");
    QTest::newRow("not a pdf") << 200 << QByteArray("hello, this is no book") << QStringLiteral("/books/x.pdf");
    QTest::newRow("missing") << 404 << QByteArray() << QStringLiteral("/books/x.pdf");
    // A 500 reply counts as an error even though its body begins with a PDF header.
    QTest::newRow("server error") << 500 << QByteArray("%PDF-1.4") << QStringLiteral("/books/x.pdf");
    // A `file:` address and an empty address never reach the server; the viewer must report the
    // error on its own.
    QTest::newRow("not a web address") << 200 << QByteArray() << QStringLiteral("file:///etc/passwd");
    QTest::newRow("no address") << 200 << QByteArray() << QString();
}

void tst_Storybooks::brokenOrMissingBooksShowTheError()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, path);
    KidActivityWorld w(QStringLiteral("ar_SA"));
    // The reply is always scripted at /books/x.pdf; rows with other addresses simply never request
    // it.
    ScriptReply reply = pdf(body);
    reply.status = status;
    w.server.script("GET", QStringLiteral("/books/x.pdf"), reply);
    // An empty path means the story has no book address at all. A leading slash means a path on
    // the local server, and anything else is passed through unchanged.
    const std::optional<QString> address = path.isEmpty() ? std::nullopt
        : std::optional<QString>(path.startsWith('/') ? w.server.baseUrl().toString() + path : path);
    auto *v = w.push(new StorybookViewer(story("Broken", address)));
    QTRY_VERIFY_WITH_TIMEOUT(v->hasError(), 20000);
    // The error text is compared with the plain string "error_loading", in this Arabic run as
    // well.
    QCOMPARE(v->errorText(), QStringLiteral("error_loading"));
    // On error no page count, label or page buttons remain.
    QCOMPARE(v->pageTotal(), 0);
    QVERIFY(!v->isPageLabelShown());
    QVERIFY(v->previousButton()->isHidden() && v->nextButton()->isHidden());
    // Unlike the one-page book, Down here keeps focus on close (index 0).
    w.key(Qt::Key_Down);
    QCOMPARE(v->focusIndex(), 0);
    // The Back key leaves the broken viewer for the welcome route.
    w.key(Qt::Key_Back);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

void tst_Storybooks::aStalledBookServerShowsTheError()
{
    using namespace std::chrono_literals;
    // Request timeouts are cut to 300 ms while the server holds its reply for 30 seconds. The
    // viewer must therefore give up and show the error well within the 15-second wait.
    HttpClient::setBaseTimeouts(300ms, 300ms);
    KidActivityWorld w(QStringLiteral("en_US"));
    ScriptReply stalled = pdf(book(1));
    stalled.delayMs = 30000;
    w.server.script("GET", QStringLiteral("/books/slow.pdf"), stalled);
    auto *v = w.push(new StorybookViewer(story("Slow", w.server.baseUrl().toString() + "/books/slow.pdf")));
    QTRY_VERIFY_WITH_TIMEOUT(v->hasError(), 15000);
    QCOMPARE(v->pageTotal(), 0);
    // The shortened timeouts are restored so the tests that follow run with default timeouts.
    HttpClient::restoreDefaults();
}

void tst_Storybooks::theTokenGoesToTheBackendOriginOnly()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    // A second local server listens on another port, giving the test a different origin.
    ScriptServer elsewhere;
    const QByteArray bytes = book(3);
    w.server.script("GET", QStringLiteral("/books/own.pdf"), pdf(bytes));
    elsewhere.script("GET", QStringLiteral("/books/other.pdf"), pdf(bytes));
    // The backend's origin sends the book on to another host.
    ScriptReply moved;
    moved.status = 302;
    // The redirect target is built from the second server's address, so following it would leave
    // the backend's origin.
    moved.headers = {{"Location", elsewhere.baseUrl().toEncoded() + "/books/other.pdf"}};
    w.server.script("GET", QStringLiteral("/books/moved.pdf"), moved);

    auto *own = w.push(new StorybookViewer(story("Own", w.server.baseUrl().toString() + "/books/own.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(own->pageTotal(), 3, 20000);
    // The request to the backend's own path carries `Authorization: Bearer tok-1`.
    QCOMPARE(w.server.requestsTo("/books/own.pdf").first().header("Authorization"), QByteArray("Bearer tok-1"));

    auto *other = w.push(new StorybookViewer(story("Other", elsewhere.baseUrl().toString() + "/books/other.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(other->pageTotal(), 3, 20000);
    // The same book fetched straight from the other server arrives with no `Authorization` header.
    QVERIFY(!elsewhere.requestsTo("/books/other.pdf").first().hasHeader("Authorization"));

    // Same host, another port: another origin.
    QVERIFY(!StorybookDownload::isBackendOrigin(elsewhere.baseUrl()));
    // Only the scheme is changed here; a different scheme on the same host and port is also
    // another origin.
    QUrl otherScheme = w.server.baseUrl();
    otherScheme.setScheme(QStringLiteral("https"));
    QVERIFY(!StorybookDownload::isBackendOrigin(otherScheme));
    // Any path under the backend's base address is still its origin.
    QVERIFY(StorybookDownload::isBackendOrigin(QUrl(w.server.baseUrl().toString() + "/anything")));

    // The other server's recorded requests are cleared, so the check below only sees what the
    // redirect produces.
    elsewhere.clear();
    auto *redirected = w.push(new StorybookViewer(story("Moved", w.server.baseUrl().toString() + "/books/moved.pdf")));
    // A token-carrying request follows no redirect off the backend's origin.
    QTRY_VERIFY_WITH_TIMEOUT(redirected->hasError(), 20000);
    // Any request that did reach the other server carries no token.
    for (const RecordedRequest &r : elsewhere.requests()) QVERIFY(!r.hasHeader("Authorization"));
}

void tst_Storybooks::noTokenNoAuthorization()
{
    // The second argument, false, builds the world without a token, so even the backend's own
    // origin gets no `Authorization` header.
    KidActivityWorld w(QStringLiteral("en_US"), false);
    w.server.script("GET", QStringLiteral("/books/own.pdf"), pdf(book(2)));
    auto *v = w.push(new StorybookViewer(story("Own", w.server.baseUrl().toString() + "/books/own.pdf")));
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 2, 20000);
    QVERIFY(!w.server.requestsTo("/books/own.pdf").first().hasHeader("Authorization"));
}

void tst_Storybooks::storiesWalkedByKeys_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("forward");
    QTest::newRow("arabic: left is forward") << QStringLiteral("ar_SA") << int(Qt::Key_Left);
    QTest::newRow("english: right is forward") << QStringLiteral("en_US") << int(Qt::Key_Right);
}

void tst_Storybooks::storiesWalkedByKeys()
{
    QFETCH(QString, language);
    QFETCH(int, forward);
    KidActivityWorld w(language);
    FamilyMember child = KidActivityWorld::child();
    QList<KidStory> stories;
    // Seven stories without book addresses are enough to test grid movement without loading any
    // PDF.
    for (int i = 0; i < 7; ++i) stories << story(QStringLiteral("Story %1").arg(i + 1), std::nullopt);
    child.stories = stories;
    w.select(child);
    auto *s = w.push(new ComicsScreen);
    QCOMPARE(s->tiles().size(), 7);
    // Tile 5 sits lower than tile 4, so the grid wraps after five tiles: a row of five, then a row
    // of two.
    QCOMPARE(s->tiles()[5]->y() > s->tiles()[4]->y(), true);
    w.key(forward);
    w.key(forward);
    QCOMPARE(s->focusModel().index, 2);
    // Down from index 2 stays put, because the second row holds only indices 5 and 6 and has
    // nothing below column 2.
    w.key(Qt::Key_Down);
    QCOMPARE(s->focusModel().index, 2);
    // Four forward presses run from index 2 across the row break to 6. One more is clamped at the
    // last tile.
    w.key(forward);
    w.key(forward);
    w.key(forward);
    w.key(forward);
    QCOMPARE(s->focusModel().index, 6);
    w.key(forward);
    QCOMPARE(s->focusModel().index, 6);
    // Up from index 6 (second row, column 1) lands on index 1 in the first row.
    w.key(Qt::Key_Up);
    QCOMPARE(s->focusModel().index, 1);
    // Up from the first row moves focus to the app bar's back button, and Down returns to the same
    // tile, index 1.
    w.key(Qt::Key_Up);
    QVERIFY(s->focusModel().backFocused);
    QVERIFY(s->appBar()->backButton()->isFocused());
    w.key(Qt::Key_Down);
    QVERIFY(s->tiles()[1]->isFocused());
    // A story without a book does nothing.
    w.key(Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(w.nav->currentPage(), s);
    // No cover: the open-book icon.
    QCOMPARE(s->tiles()[0]->pictureState(), KidAvatarTile::PictureState::None);
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentRouteName(), QStringLiteral("/welcome"));
}

void tst_Storybooks::openingAStory()
{
    KidActivityWorld w(QStringLiteral("en_US"));
    w.server.script("GET", QStringLiteral("/books/a.pdf"), pdf(book(3)));
    FamilyMember child = KidActivityWorld::child();
    child.stories = QList<KidStory>{story("First", std::nullopt),
                                    story("The Kite", w.server.baseUrl().toString() + "/books/a.pdf")};
    w.select(child);
    auto *s = w.push(new ComicsScreen);
    QCOMPARE(s->appBar()->titleLabel()->text(), QStringLiteral("Storybooks"));
    // Right moves from "First" to "The Kite", the only story with a book.
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<StorybookViewer *>(w.nav->currentPage()));
    auto *v = qobject_cast<StorybookViewer *>(w.nav->currentPage());
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 3, 20000);
    // Opening the grid and opening the story each send one usage report. They are compared as a
    // set, so their order does not matter.
    QTRY_COMPARE(w.usageReports().size(), 2);
    QSet<QByteArray> bodies;
    for (const RecordedRequest &r : w.usageReports()) bodies << r.body;
    QCOMPARE(bodies, (QSet<QByteArray>{R"({"section":"comics"})", R"({"section":"comics","detail":"The Kite"})"}));
    // Back to the grid as it was.
    w.key(Qt::Key_Escape);
    QTRY_COMPARE(w.nav->currentPage(), s);
    QTRY_VERIFY(s->hasFocus());
    QCOMPARE(s->focusModel().index, 1);

    // Without a child: no stories and no report.
    w.holders.get<SelectedChildCubit>()->clear();
    w.server.clear();
    auto *empty = w.push(new ComicsScreen);
    QVERIFY(empty->showsEmptyText());
    QCOMPARE(empty->emptyText(), QStringLiteral("No storybooks yet"));
    QTest::qWait(100);
    QVERIFY(w.usageReports().isEmpty());
}

void tst_Storybooks::keyWalk_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("positions");
    for (const QString language : {QStringLiteral("ar_SA"), QStringLiteral("en_US")}) {
        // Row names are prefixed "arabic" or "english", chosen from the locale's first letter.
        const char *lang = language.startsWith(u'a') ? "arabic" : "english";
        // Seven stories: rows of five and two, and the back button.
        QTest::addRow("%s stories", lang) << language << QStringLiteral("stories") << 8;
        QTest::addRow("%s no stories", lang) << language << QStringLiteral("no stories") << 1;
        // The close button on each of three pages, the next button on the first two and the
        // previous button on the last two.
        QTest::addRow("%s three pages", lang) << language << QStringLiteral("three pages") << 3 + 2 + 2;
        // The close button and the hidden previous button that Down reaches.
        QTest::addRow("%s one page", lang) << language << QStringLiteral("one page") << 2;
        // A broken book leaves only the close button.
        QTest::addRow("%s broken book", lang) << language << QStringLiteral("broken book") << 1;
    }
}

// Every tile and the back button of the stories, and every button of the viewer on every page,
// tried with each key of the remote; OK on a story opens the viewer over the grid.
void tst_Storybooks::keyWalk()
{
    QFETCH(QString, language);
    QFETCH(QString, screen);
    QFETCH(int, positions);
    KidActivityWorld w(language);
    w.server.script("GET", QStringLiteral("/books/three.pdf"), pdf(book(3)));
    w.server.script("GET", QStringLiteral("/books/one.pdf"), pdf(book(1)));
    w.server.script("GET", QStringLiteral("/books/broken.pdf"), pdf(QByteArray("no book")));
    const QString base = w.server.baseUrl().toString();
    FamilyMember child = KidActivityWorld::child();
    QList<KidStory> stories;
    // Only the "stories" screen gets seven stories, each pointing at the one-page book; "no
    // stories" leaves the list empty.
    if (screen == QLatin1String("stories"))
        for (int i = 0; i < 7; ++i) stories << story(QStringLiteral("Story %1").arg(i + 1), base + "/books/one.pdf");
    child.stories = stories;
    w.select(child);
    // Both "stories" and "no stories" end in "stories", so both walk the grid.
    const bool grid = screen.endsWith(QLatin1String("stories"));
    // The viewer screens pick their book by name; "broken book" falls through to the invalid one.
    const QString bookPath = screen == QLatin1String("three pages") ? u"/books/three.pdf"_s
        : screen == QLatin1String("one page")                   ? u"/books/one.pdf"_s
                                                                : u"/books/broken.pdf"_s;
    // Guarded pointers become null once a screen is deleted, which is how `position` and `settle`
    // notice that the screen has closed.
    QPointer<ComicsScreen> list;
    QPointer<StorybookViewer> viewer;
    KeyWalk walk;
    walk.nav = w.nav;
    // Each start resets navigation to the welcome route and pushes a fresh screen. A viewer is
    // awaited until it has either pages or an error.
    walk.start = [&] {
        w.nav->replaceAllNamed(QStringLiteral("/welcome"));
        if (grid) {
            list = w.push(new ComicsScreen);
            return;
        }
        viewer = w.push(new StorybookViewer(story("Book", base + bookPath)));
        QTRY_VERIFY_WITH_TIMEOUT(viewer->pageTotal() > 0 || viewer->hasError(), 20000);
    };
    walk.position = [&] {
        // Positions read like "back", "tile 3" or "next on page 2". On the grid, back-button focus
        // takes precedence over the tile index.
        if (list) return list->focusModel().backFocused ? u"back"_s : u"tile %1"_s.arg(list->focusModel().index);
        if (!viewer) return QString();
        // `focusIndex` maps 0 to close, 1 to previous and 2 to next; `value()` yields an empty
        // name for any other index.
        static const QStringList buttons{u"close"_s, u"previous"_s, u"next"_s};
        return u"%1 on page %2"_s.arg(buttons.value(viewer->focusIndex()), QString::number(viewer->currentPage()));
    };
    // A page turn runs 300 ms and its picture comes from another thread: the keys go on once the
    // page is in place.
    walk.settle = [&] {
        // Posted events are run first. Waiting is needed only while this viewer is on top with
        // pages loaded, and continues until the page turn has stopped and the current page is
        // rendered.
        KeyWalk::runPosted();
        if (!viewer || w.nav->currentPage() != viewer || viewer->pageTotal() == 0) return;
        [[maybe_unused]] bool placed = QTest::qWaitFor(
            [&] { return !viewer || (!viewer->pager()->isAnimating() && viewer->pager()->hasRendered(viewer->currentPage())); },
            20000);
    };
    // Reports, for a position and key, whether the screen lets the key go rather than taking it.
    // Back is never treated as let go.
    walk.passesOn = [&](const QString &at, int key) {
        if (key == Qt::Key_Back) return false;
        if (!grid) {
            // The close button lets Up go; the page buttons let Down go.
            return key == (at.startsWith(u"close"_s) ? Qt::Key_Up : Qt::Key_Down);
        }
        // An empty grid has nothing to take keys, so every key passes on.
        if (stories.isEmpty()) return true;
        // The back button takes Down and OK; on a tile every arrow is taken, even where it cannot move.
        if (at == u"back"_s) return key != Qt::Key_Down && key != Qt::Key_Select;
        return false;
    };
    // The walk returns a description of every mismatch. Afterwards the number of distinct
    // positions it visited must equal the expected count.
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(walk.visited.size(), positions);
}

void tst_Storybooks::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ar") << QStringLiteral("ar_SA");
    QTest::newRow("en") << QStringLiteral("en_US");
}

void tst_Storybooks::screenshots()
{
    QFETCH(QString, language);
    KidActivityWorld w(language);
    w.pictures.script("GET", QStringLiteral("/cover.png"), w.png(QColor(0xff, 0x6b, 0x6b)));
    w.server.script("GET", QStringLiteral("/books/a.pdf"), pdf(book(3)));
    FamilyMember child = KidActivityWorld::child();
    QList<KidStory> stories;
    for (int i = 0; i < 7; ++i)
        stories << story(QStringLiteral("قصة %1").arg(i + 1), w.server.baseUrl().toString() + "/books/a.pdf",
                         i % 2 ? std::nullopt : std::optional<QString>(w.pictureUrl("/cover.png")));
    child.stories = stories;
    w.select(child);
    auto *s = w.push(new ComicsScreen);
    // The grid is captured only once the first tile's cover has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(s->tiles()[0]->pictureState() == KidAvatarTile::PictureState::Loaded, 20000);
    // Each file name ends in the locale's first two letters, "ar" or "en".
    Screenshot::save(&w.window, QStringLiteral("comics-grid-") + language.left(2));
    // Focus starts on the first tile, so OK opens the first story.
    w.key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<StorybookViewer *>(w.nav->currentPage()));
    auto *v = qobject_cast<StorybookViewer *>(w.nav->currentPage());
    QTRY_COMPARE_WITH_TIMEOUT(v->pageTotal(), 3, 20000);
    // Page 2 is captured only after it has rendered and the page-turn animation has stopped.
    v->goToPage(2);
    QTRY_VERIFY_WITH_TIMEOUT(v->pager()->hasRendered(2) && !v->pager()->isAnimating(), 20000);
    Screenshot::save(&w.window, QStringLiteral("comics-page-") + language.left(2));
}

QTEST_MAIN(tst_Storybooks)
#include "tst_Storybooks.moc"
