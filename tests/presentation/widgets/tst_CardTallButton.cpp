/*
 * Tests for CardTallButton's sizing, press movement and tap rules. Each case builds a button,
 * usually inside a window registered with Units. It then checks the size hint, the face and button
 * rectangles the button reports, and how often the tap handler runs for presses, releases, drags
 * and clicks beside the box. cleanup clears the Units window after every case, because the
 * registered windows live on the stack and are destroyed when the case ends.
 */
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"

#include <QFontMetricsF>
#include <QTest>
#include <QVBoxLayout>

class tst_CardTallButton final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyThemApp::loadFonts(); }
    void cleanup() { Units::setWindow(nullptr); }

    void pressSinksTheFaceOntoTheBase_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("depth");
        QTest::addColumn<int>("boxHeight");
        // The box is the face height plus the press depth: 56 + 6 = 62.
        QTest::newRow("56 px") << 56.0 << 6.0 << 62;
        // The depth scales with the face, 6 × 40 / 56 ≈ 4.29. The box 40 + 4.29 = 44.29 is
        // expected as 45, so the height is rounded up.
        QTest::newRow("40 px") << 40.0 << 6.0 * 40 / 56 << 45;
    }
    void pressSinksTheFaceOntoTheBase()
    {
        QFETCH(qreal, height);
        QFETCH(qreal, depth);
        QFETCH(int, boxHeight);
        QWidget window;
        window.resize(1280, 720);
        Units::setWindow(&window);
        auto *button = new CardTallButton(&window);
        button->setLabel(QStringLiteral("Play"));
        button->setFaceHeight(height);
        int taps = 0;
        button->setOnTap([&taps] { ++taps; });
        button->resize(button->sizeHint());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(button->sizeHint().height(), boxHeight);
        QCOMPARE(button->pressDepth(), depth);
        // At rest the face sits at the top of the box.
        QCOMPARE(button->faceRect().top(), 0.0);
        const QPoint middle = button->buttonRect().center().toPoint();
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        QVERIFY(button->isPressed());
        // Polled because the face need not have reached the pressed depth at the moment of the
        // press.
        QTRY_COMPARE(button->faceRect().top(), depth);
        // Flush with the base: the face's bottom is the box's bottom.
        QCOMPARE(button->faceRect().bottom(), button->buttonRect().bottom());
        // The tap fires on release, not on press.
        QCOMPARE(taps, 0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
        QVERIFY(!button->isPressed());
        QCOMPARE(taps, 1);
        QTRY_COMPARE(button->faceRect().top(), 0.0);
    }

    void widthRule_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<qreal>("given");
        QTest::addColumn<int>("expected");
        // With no width given the hint is the window width capped at 420. -1.0 marks "no width
        // given", since only positive values are applied.
        QTest::newRow("wide window caps at 420") << 1280 << -1.0 << 420;
        QTest::newRow("narrow window gives its width") << 400 << -1.0 << 400;
        QTest::newRow("width given") << 1280 << 300.0 << 300;
    }
    void widthRule()
    {
        QFETCH(int, windowWidth);
        QFETCH(qreal, given);
        QFETCH(int, expected);
        QWidget window;
        window.resize(windowWidth, 720);
        Units::setWindow(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new CardTallButton;
        button->setLabel(QStringLiteral("Start"));
        if (given > 0) button->setButtonWidth(given);
        layout->addWidget(button);
        layout->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->sizeHint().width(), expected);
        // Centred in the space it is given.
        QCOMPARE(button->width(), windowWidth);
        QCOMPARE(qRound(button->buttonRect().width()), expected);
        QCOMPARE(qRound(button->buttonRect().center().x() * 2), windowWidth);
        // A press beside the button's box is not a tap.
        int taps = 0;
        button->setOnTap([&taps] { ++taps; });
        // Only a box narrower than the window leaves room beside it; at 400 the box fills the
        // window and the off-box click is skipped.
        if (expected < windowWidth) {
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(2, 20));
            QCOMPARE(taps, 0);
        }
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(windowWidth / 2, 20));
        QCOMPARE(taps, 1);
    }

    void compactAndFocusedSizes()
    {
        QWidget window;
        window.resize(1280, 720);
        Units::setWindow(&window);
        CardTallButton icon;
        icon.setCompact(true);
        icon.setFaceHeight(40);
        icon.setIcon(0xf053);
        // Icon 0.4 h, 18 px inside on each side, the 4 px border on each side.
        QCOMPARE(icon.sizeHint(), QSize(qCeil(16.0 + 36 + 8), 45));
        const QSize before = icon.sizeHint();
        icon.setFocused(true);
        // Focusing must not change the size.
        QCOMPARE(icon.sizeHint(), before);

        CardTallButton label;
        label.setCompact(true);
        label.setFaceHeight(40);
        label.setFontSize(13);
        label.setLabel(QStringLiteral("Search"));
        // The expected width uses the theme family at sp(13) pixels, extra bold, plus 44 px around
        // the text.
        QFont f(MyThemApp::tajawalFamily());
        f.setPixelSize(qRound(Units::sp(13)));
        f.setWeight(QFont::ExtraBold);
        QCOMPARE(label.sizeHint().width(), qCeil(QFontMetricsF(f).horizontalAdvance(QStringLiteral("Search")) + 44));
        // The button never takes Qt keyboard focus; its focused look comes from setFocused.
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    }

    void dragOffCancels()
    {
        CardTallButton button;
        button.setCompact(true);
        button.setLabel(QStringLiteral("OK"));
        int taps = 0;
        button.setOnTap([&taps] { ++taps; });
        button.resize(button.sizeHint());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        // Moving far outside the small "OK" button ends the press during the move, so the later
        // release is not a tap.
        QTest::mouseMove(&button, QPoint(500, 10));
        QVERIFY(!button.isPressed());
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(500, 10));
        QCOMPARE(taps, 0);
    }
};

QTEST_MAIN(tst_CardTallButton)
#include "tst_CardTallButton.moc"
