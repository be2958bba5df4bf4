/*
 * Builds a sample screen inside KidAuthBackground and saves screenshots of it in English and
 * Arabic at two clock times. The screen holds a title, a small logo, five avatar tiles and a large
 * logo. The tiles cover a loaded picture, a contained banner, a failing address, no address and a
 * long label. The scripted server serves two pictures painted in code. Each row sets the locale
 * and layout direction, and cleanupTestCase resets the direction, the clock and the disk cache.
 */
#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/KidAuthBackground.h"
#include "presentation/widgets/KidAvatarTile.h"
#include "presentation/widgets/KidFloatyLogo.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "support/ScriptServer.h"
#include "support/ui/Screenshot.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {
constexpr char32_t kYoutube = 0xf167;
constexpr char32_t kOpenBook = 0xf518;
constexpr char32_t kPuzzle = 0xf12e;

// Test pictures painted here: a little landscape and a wide game banner.
QByteArray scenePng()
{
    QImage image(240, 240, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x4f, 0xa8, 0xf0));
    sky.setColorAt(1, QColor(0xc8, 0xe8, 0xff));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd8, 0x4f));
    p.drawEllipse(QPointF(160, 80), 34, 34);
    p.setBrush(QColor(0x5c, 0xb8, 0x5c));
    // The ellipse reaches past both sides and the bottom, leaving a hill across the lower part.
    p.drawEllipse(QRectF(-60, 150, 360, 200));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray bannerPng()
{
    QImage image(300, 120, QImage::Format_ARGB32);
    image.fill(QColor(0xff, 0x8a, 0x3d));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(0xd8, 0x1f, 0x26), QColor(0x29, 0xa3, 0xe0), QColor(0x43, 0xb0, 0x47)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // Three 70 px squares start at x = 30, 115 and 200, so the last one ends at 270, inside
        // the 300 px width.
        p.drawRoundedRect(QRectF(30 + i * 85, 25, 70, 70), 14, 14);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptReply pngReply(QByteArray bytes)
{
    ScriptReply reply;
    // The bytes are moved into the body instead of copied.
    reply.body = std::move(bytes);
    reply.contentType = "image/png";
    return reply;
}
} // namespace

class tst_KidViewsGallery final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScriptServer> m_server;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(MyThemApp::loadFonts());
        MyThemApp::applyTo(*qApp);
        QStandardPaths::setTestModeEnabled(true);
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        m_server = std::make_unique<ScriptServer>();
        m_server->script("GET", QStringLiteral("/scene.png"), pngReply(scenePng()));
        m_server->script("GET", QStringLiteral("/banner.png"), pngReply(bannerPng()));
    }
    void cleanupTestCase()
    {
        AnimationClock::instance()->resumeRealTime();
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        qApp->setLayoutDirection(Qt::LeftToRight);
    }

    void gallery_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("english") << QStringLiteral("en_US");
        QTest::newRow("arabic") << QStringLiteral("ar_SA");
    }
    void gallery()
    {
        QFETCH(QString, locale);
        // The "ar" prefix decides both the label language and the layout direction.
        const bool arabic = locale.startsWith(QLatin1String("ar"));
        Translator::instance().setLocale(localeFromCode(locale));
        qApp->setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto text = [arabic](const char *en, const QString &ar) { return arabic ? ar : QString::fromUtf8(en); };

        // Starting at 0 makes the later setTime calls read as seconds since the screen was built.
        AnimationClock::instance()->setTime(0);
        QWidget window;
        window.resize(1280, 720);
        Units::setWindow(&window);

        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(24, 12, 24, 24);

        auto *bar = new QHBoxLayout;
        auto *title = new QLabel(text("Storybooks", QStringLiteral("القصص")));
        title->setStyleSheet(QStringLiteral("color: #A2171C; font-size: 20px; font-weight: 700;"));
        bar->addWidget(title);
        bar->addStretch();
        bar->addWidget(new KidFloatyLogo(64));
        column->addLayout(bar);
        column->addStretch();

        const QString base = m_server->baseUrl().toString();
        QList<KidAvatarTile *> tiles;
        auto *row = new QHBoxLayout;
        row->setSpacing(24);
        row->addStretch();
        tiles << new KidAvatarTile(text("Cartoons", QStringLiteral("رسوم متحركة")), {}, QUrl(base + "/scene.png"),
                                   kYoutube, FaIcon::Style::Brands, true);
        tiles << new KidAvatarTile(text("Colour Match", QStringLiteral("مطابقة الألوان")), {}, QUrl(base + "/banner.png"),
                                   kPuzzle, FaIcon::Style::Solid, false, 110, Qt::KeepAspectRatio);
        // /missing.png is not scripted, so this tile fails and shows its icon. The check below
        // expects Failed.
        tiles << new KidAvatarTile(text("Songs", QStringLiteral("أناشيد")), {}, QUrl(base + "/missing.png"), kYoutube,
                                   FaIcon::Style::Brands);
        // An empty URL leaves the tile on its icon.
        tiles << new KidAvatarTile(text("Bedtime", QStringLiteral("قبل النوم")), {}, QUrl(), kOpenBook);
        tiles << new KidAvatarTile(text("The Little Fox Who Wanted To Fly", QStringLiteral("الثعلب الصغير الذي أراد أن يطير")),
                                   {}, QUrl(base + "/scene.png"), kOpenBook);
        for (KidAvatarTile *tile : tiles) row->addWidget(tile);
        row->addStretch();
        column->addLayout(row);
        column->addSpacing(24);

        auto *loading = new QHBoxLayout;
        loading->addStretch();
        loading->addWidget(new KidFloatyLogo(160));
        loading->addStretch();
        column->addLayout(loading);
        column->addStretch();

        auto *background = new KidAuthBackground(content, &window);
        background->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (KidAvatarTile *tile : tiles)
            QTRY_VERIFY(tile->pictureState() != KidAvatarTile::PictureState::Loading);
        QCOMPARE(tiles[0]->pictureState(), KidAvatarTile::PictureState::Loaded);
        QCOMPARE(tiles[2]->pictureState(), KidAvatarTile::PictureState::Failed);

        // Tiles run from the start side: leftmost in English, rightmost in Arabic.
        QCOMPARE(tiles[0]->x() < tiles[4]->x(), !arabic);

        // At 8 s the logo is back at rest. At 4 s, below, it sits at the top of its 10 px bob.
        AnimationClock::instance()->setTime(8000);
        const QString path = Screenshot::save(&window, QStringLiteral("kid_views_") + locale);
        QVERIFY(QFile::exists(path));
        AnimationClock::instance()->setTime(4000);
        Screenshot::save(&window, QStringLiteral("kid_views_logo_up_") + locale);
        Units::setWindow(nullptr);
    }
};

QTEST_MAIN(tst_KidViewsGallery)
#include "tst_KidViewsGallery.moc"
