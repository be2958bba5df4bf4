/*
 * Exercises the toast layer. showWarningToast and showSoftToast put a toast on a window's
 * ToastHost, ToastHost::current reports what is shown, and the host's ToastCard look exposes the
 * card's rectangles and message lines. The tests cover replacement across windows, timed
 * dismissal, geometry per width and direction, following a resize, focus and mouse handling, and
 * pixel-checked screenshots. init resets the display duration to 4000 ms before each test, because
 * one test lowers it.
 */
#include "platform/ui/ToastHost.h"
#include "presentation/widgets/ToastCard.h"
#include "presentation/widgets/Toasts.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A stand-in page: the theme's dark gradient with a heading, so screenshots look like the application.
class SamplePage final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // AlignAbsolute makes AlignRight mean the right edge. Without it, Qt swaps left and right
    // under right-to-left, and the heading would land on the far side.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kDecorBackground(rect()));
        p.setPen(Qt::white);
        p.setFont(MyThemApp::textStyle(MyThemApp::TextSlot::displaySmall));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        p.drawText(rect().adjusted(40, 40, -40, -40), Qt::AlignTop | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                   rtl ? QStringLiteral("الصفحة الرئيسية") : QStringLiteral("Home"));
    }
};

// The window is shown but not waited for. Only screenshots, which grabs pixels, waits for
// exposure. The page fills the window through a zero-margin layout, and the caller owns the
// returned window.
std::unique_ptr<QWidget> makeWindow(int width, int height, Qt::LayoutDirection direction = Qt::LeftToRight)
{
    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(direction);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SamplePage(window.get()));
    window->resize(width, height);
    window->show();
    return window;
}

const QString kArabicTitle = QStringLiteral("حدث خطأ");
const QString kArabicMessage = QStringLiteral("تعذر الاتصال بالخادم. تحقق من اتصال الشبكة ثم حاول مرة أخرى.");
const QString kEnglishTitle = QStringLiteral("Something went wrong");
const QString kEnglishMessage = QStringLiteral("Could not reach the server. Check the network connection and try again.");

// The card of the toast a host shows; an empty card while it has none.
const ToastCard *cardOf(const ToastHost *host)
{
    // Built on first call, which is inside a test after QTEST_MAIN has made the application.
    // dynamic_cast gives null when the look is not a ToastCard, and the empty card is returned
    // then, so rect queries still return something.
    static const ToastCard none;
    const auto *card = host ? dynamic_cast<const ToastCard *>(host->look()) : nullptr;
    return card ? card : &none;
}

} // namespace

class tst_Toasts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The screenshot folder comes from the ZELKA_SCREENSHOT_DIR build definition and is created
    // once for all tests.
    void initTestCase()
    {
        MyThemApp::applyTo(*qApp);
        QDir().mkpath(QStringLiteral(ZELKA_SCREENSHOT_DIR));
    }
    // Runs before every test. It restores the 4000 ms that dismissesItselfAfterTheDuration checks
    // and then changes.
    void init() { ToastHost::setDisplayDurationMs(4000); }

    // A toast shown in window takes over from the one in other: other reports no current toast and
    // its host is hidden. The last call wins, so the soft "third" is what window shows.
    void secondToastReplacesTheFirst()
    {
        auto window = makeWindow(1280, 720);
        auto other = makeWindow(1280, 720);
        showWarningToast(other.get(), QStringLiteral("first"), QStringLiteral("in the other window"));
        QVERIFY(ToastHost::current(other.get()));

        showWarningToast(window.get(), QStringLiteral("second"), QStringLiteral("a"));
        showSoftToast(window.get(), QStringLiteral("third"), QStringLiteral("b"));
        QVERIFY(!ToastHost::current(other.get()));
        QVERIFY(!ToastHost::find(other.get())->isVisible());
        const auto shown = ToastHost::current(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->title, QStringLiteral("third"));
        QCOMPARE(shown->message, QStringLiteral("b"));
        QCOMPARE(shown->kind, ToastKind::Soft);
        // One layer per window, however many toasts were shown.
        QCOMPARE(window->findChildren<ToastHost *>().size(), 1);
    }

    void dismissesItselfAfterTheDuration()
    {
        // This holds only because init reset the duration, whatever an earlier test set.
        QCOMPARE(ToastHost::displayDurationMs(), 4000);
        constexpr int duration = 1000;
        ToastHost::setDisplayDurationMs(duration);
        auto window = makeWindow(1280, 720);
        QWidget *child = window->findChild<SamplePage *>();
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        // Shown through the page inside the window, yet looked up by the window: the toast belongs
        // to the window its widget sits in.
        showWarningToast(child, QStringLiteral("one"), QString());
        QTest::qWait(duration / 2);
        // A new toast starts its own full time. Only lower bounds are checked: a loaded machine
        // may run the timer late, never early (a coarse timer may be 5 % early).
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        showWarningToast(child, QStringLiteral("two"), QString());
        QVERIFY(ToastHost::current(window.get()));
        QCOMPARE(ToastHost::current(window.get())->title, QStringLiteral("two"));
        // The 20 s limit is generous so a loaded machine still passes.
        QTRY_VERIFY_WITH_TIMEOUT(!ToastHost::current(window.get()), 20000);
        QVERIFY2(sinceSecond.elapsed() >= duration * 95 / 100, qPrintable(QString::number(sinceSecond.elapsed())));
        // The second toast is shown about 500 ms after the first. If the first toast's time had
        // kept running, the toast would close near 1000 ms after the first. Requiring 1400 (500 +
        // 1000, less slack) proves the second toast restarted the full time.
        QVERIFY2(sinceFirst.elapsed() >= duration * 14 / 10, qPrintable(QString::number(sinceFirst.elapsed())));
        QVERIFY(!ToastHost::find(window.get())->isVisible());
    }

    // The expected margins are 1 %, 20 % and 30 % of the width for the three ranges, rounded: 768
    // gives 7.68, so 8; 992 gives 198.4, so 198. The card height and the line limit change
    // together with the range.
    void geometryFollowsWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("cardHeight");
        QTest::addColumn<int>("maxLines");
        QTest::newRow("narrow 700") << 700 << 7 << 100 << 4;
        QTest::newRow("768 is still narrow") << 768 << 8 << 100 << 4;
        QTest::newRow("medium 900") << 900 << 180 << 130 << 6;
        QTest::newRow("992 is still medium") << 992 << 198 << 130 << 6;
        QTest::newRow("wide 1280") << 1280 << 384 << 130 << 6;
    }
    void geometryFollowsWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, margin);
        QFETCH(int, cardHeight);
        QFETCH(int, maxLines);
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            auto window = makeWindow(width, 720, direction);
            // Six copies of the message are more than any card here can hold, so every row hits
            // its line limit.
            showWarningToast(window.get(), kEnglishTitle, kEnglishMessage.repeated(6));
            const ToastHost *host = ToastHost::find(window.get());
            const QRect card = cardOf(host)->cardRect();
            QCOMPARE(card.left(), margin);
            // QRect::right() is left + width − 1, so the right margin is measured as width − 1 −
            // right.
            QCOMPARE(width - 1 - card.right(), margin);
            QCOMPARE(card.height(), cardHeight);
            // The card's bottom edge must fall within the last 40 px of the 720 px window.
            QVERIFY(card.bottom() < 720 && card.bottom() > 720 - 40);
            // Badge above the top corner and bubbles in the bottom corner, both on the start side.
            const QRect badge = cardOf(host)->badgeRect();
            const QRect bubbles = cardOf(host)->bubblesRect();
            QCOMPARE(badge.height(), 45);
            QVERIFY(badge.top() < card.top() && badge.bottom() > card.top());
            QCOMPARE(bubbles.size(), QSize(50, 50));
            QCOMPARE(bubbles.bottom(), card.bottom());
            const QRect close = cardOf(host)->closeRect();
            const QRect title = cardOf(host)->titleRect();
            if (direction == Qt::LeftToRight) {
                QCOMPARE(bubbles.left(), card.left());
                QVERIFY(badge.left() > card.left() && badge.right() < card.center().x());
                QVERIFY(close.left() > title.right());
            } else {
                QCOMPARE(bubbles.right(), card.right());
                QVERIFY(badge.right() < card.right() && badge.left() > card.center().x());
                QVERIFY(close.right() < title.left());
            }
            QVERIFY(card.contains(close) && card.contains(cardOf(host)->messageRect()));
            // A long message is cut with an ellipsis inside the card.
            const QStringList lines = cardOf(host)->messageLines();
            QVERIFY(!lines.isEmpty() && lines.size() <= maxLines);
            QVERIFY(lines.last().endsWith(QChar(0x2026)));
            // The cut text must also end inside the card, not run below it.
            QVERIFY(cardOf(host)->messageRect().bottom() <= card.bottom());
        }
    }

    void followsWindowResize()
    {
        auto window = makeWindow(1280, 720);
        showWarningToast(window.get(), kEnglishTitle, kEnglishMessage);
        window->resize(700, 500);
        // QTRY because the host catches up with the resize only after events are processed. At 700
        // wide it must match the "narrow 700" row, and the host must cover the whole window.
        QTRY_COMPARE(cardOf(ToastHost::find(window.get()))->cardRect().left(), 7);
        QCOMPARE(cardOf(ToastHost::find(window.get()))->cardRect().height(), 100);
        QCOMPARE(ToastHost::find(window.get())->geometry(), window->rect());
    }

    void shortMessageKeepsItsText()
    {
        auto window = makeWindow(1280, 720);
        // Text with a newline and no overflow comes back as its two lines, with no ellipsis added.
        showSoftToast(window.get(), QStringLiteral("Up to date"), QStringLiteral("Line one\nLine two"));
        QCOMPARE(cardOf(ToastHost::find(window.get()))->messageLines(),
                 QStringList({QStringLiteral("Line one"), QStringLiteral("Line two")}));
    }

    void closeMarkHidesAndOnlyTheCardTakesTheMouse()
    {
        auto window = makeWindow(1280, 720);
        auto *field = new QLineEdit(window.get());
        window->layout()->addWidget(field);
        // The window is made active so the field can really take focus, and QTRY waits until it
        // has it.
        QApplication::setActiveWindow(window.get());
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        showWarningToast(field, kEnglishTitle, kEnglishMessage);
        ToastHost *host = ToastHost::find(window.get());
        // NoFocus on the host keeps keyboard focus on the field through the whole test.
        QCOMPARE(host->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QApplication::focusWidget(), field);  // keys keep going to the page

        // Pages created after the toast stay below it.
        auto *later = new SamplePage(window.get());
        later->setGeometry(window->rect());
        later->show();
        // QTRY waits until the later page is shown. Then childAt finds the host only over the
        // card: at the corner and 20 px before the card's left edge, it finds the later page.
        QTRY_COMPARE(window->childAt(cardOf(host)->cardRect().center()), host);
        QCOMPARE(window->childAt(QPoint(20, 20)), later);
        QCOMPARE(window->childAt(QPoint(cardOf(host)->cardRect().left() - 20, cardOf(host)->cardRect().center().y())), later);

        // A click on the card away from the mark leaves the toast.
        QTest::mouseClick(host, Qt::LeftButton, {}, cardOf(host)->messageRect().center());
        QVERIFY(ToastHost::current(window.get()));
        // Only a click on the close mark ends the toast; after it the host is also hidden.
        QTest::mouseClick(host, Qt::LeftButton, {}, cardOf(host)->closeRect().center());
        QVERIFY(!ToastHost::current(window.get()));
        QVERIFY(!host->isVisible());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("soft");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("warning en") << "toast_warning_en" << false << 1280 << false;
        QTest::newRow("warning ar") << "toast_warning_ar" << false << 1280 << true;
        QTest::newRow("soft en") << "toast_soft_en" << true << 1280 << false;
        QTest::newRow("soft ar") << "toast_soft_ar" << true << 1280 << true;
        QTest::newRow("warning narrow ar") << "toast_warning_narrow_ar" << false << 700 << true;
    }
    void screenshots()
    {
        QFETCH(QString, name);
        QFETCH(bool, soft);
        QFETCH(int, width);
        QFETCH(bool, rtl);
        auto window = makeWindow(width, 720, rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Units points at this window only for the grab and is cleared at once, before the window
        // is destroyed at the end of the row.
        Units::setWindow(window.get());
        QString title = rtl ? kArabicTitle : kEnglishTitle;
        QString message = rtl ? kArabicMessage : kEnglishMessage;
        if (soft) {
            title = rtl ? QStringLiteral("التطبيق محدّث") : QStringLiteral("Up to date");
            message = rtl ? QStringLiteral("أنت تستخدم أحدث إصدار.") : QStringLiteral("You are using the latest version.");
        }
        // Below 768 px the message is tripled, so the narrow screenshot shows a message that has
        // to be cut.
        if (width < 768) message = message.repeated(3);
        (soft ? showSoftToast : showWarningToast)(window.get(), title, message);
        const QImage image = window->grab().toImage();
        Units::setWindow(nullptr);
        // The build definition and "/%1.png" join into one literal, and arg fills in the row's
        // name.
        const QString path = QStringLiteral(ZELKA_SCREENSHOT_DIR "/%1.png").arg(name);
        QVERIFY(image.save(path));

        // The card colour sits in the middle of the card, and the start side carries the darker badge.
        const ToastHost *host = ToastHost::find(window.get());
        const QRect card = cardOf(host)->cardRect();
        const QColor expected = QColor::fromRgba(soft ? 0xFF2D6A4F : 0xFFD81F26);
        // The card colour is sampled on the card's centre column, 4 px above its bottom edge, and
        // must match the kind's colour exactly.
        QCOMPARE(QColor(image.pixel(card.center().x(), card.bottom() - 4)), expected);
        // Sampled 6 px below the badge's top on its centre column, and it must be darker than the
        // card colour.
        const QPoint badgeTop(cardOf(host)->badgeRect().center().x(), cardOf(host)->badgeRect().top() + 6);
        QVERIFY(QColor(image.pixel(badgeTop)).lightness() < expected.lightness());
    }
};

// QTEST_MAIN creates the QApplication that qApp in initTestCase relies on.
QTEST_MAIN(tst_Toasts)
#include "tst_Toasts.moc"
