#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/player/MpvEngine.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvTrailerPlayer.h"
#include "logic/player/MpvVideoController.h"
#include "logic/player/TrailerPlayer.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogBtn.h"
#include "presentation/widgets/DialogTrailerPlayerCover.h"
#include "presentation/widgets/DialogTrailerPlayerView.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/ui/ColourCount.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <cmath>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A 1280 x 720 window holding a navigator with one page beneath the dialog.
struct Shell {
    QWidget window;
    Navigator *nav = nullptr;

    explicit Shell(bool rtl)
    {
        nav = TestWindow::withNavigator(window, rtl);
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) qWarning("window not active");
        auto *details = new StandInPage;
        details->setRouteName(QStringLiteral("/movie_details"));
        auto pushed = nav->push(details);
        Q_UNUSED(pushed);
    }
    ~Shell() { Units::setWindow(nullptr); }

    // Shows the dialog on the navigator's dialog layer; `done` turns true once it has closed.
    DialogTrailerYoutube *open(const QString &id, const QString &backdrop, const QString &title,
                               std::shared_ptr<bool> done)
    {
        auto *dialog = new DialogTrailerYoutube(id, backdrop, title);
        auto run = [](QWidget *context, DialogTrailerYoutube *d, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await DialogTrailerYoutube::present(context, d);
            *flag = true;
        };
        DetachedTask::start(run(nav, dialog, done));
        return dialog;
    }
    void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }
    // A game pad's A button: an unnamed key carrying the platform's code.
    void gamePadA()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, 96, 0);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, 0, 96, 0);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
};

MpvSoftwareSurface *softwareSurface(DialogTrailerYoutube *dialog)
{
    AppVideoView *view = dialog->playerView()->videoView();
    return view ? dynamic_cast<MpvSoftwareSurface *>(view->surface()) : nullptr;
}

} // namespace

class tst_DialogTrailerYoutube final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    MediaServer m_server;
    QString m_fakeYtdlp;
    QString m_backdropUrl;
    MpvTrailerPlayer::Settings m_settings;
    int m_created = 0;

    // What the fake yt-dlp answers for the next trailer: a JSON naming `path` on the test server.
    void answerWith(const QString &path)
    {
        QFile answer(m_dir.filePath(QStringLiteral("answer.json")));
        QVERIFY(answer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray url = (m_server.baseUrl().toString() + path).toUtf8();
        answer.write("{\"id\": \"dQw4w9WgXcQ\", \"title\": \"Test trailer\", \"extractor\": \"youtube\", "
                     "\"webpage_url\": \"https://youtu.be/dQw4w9WgXcQ\", \"protocol\": \"http\", \"ext\": \"mkv\", "
                     "\"width\": 160, \"height\": 90, \"url\": \"" +
                     url + "\"}\n");
        QFile::remove(m_dir.filePath(QStringLiteral("calls.txt")));
    }
    // The arguments of the fake's last trailer call, one per line; empty when it was not asked.
    QStringList lastCall() const
    {
        QFile calls(m_dir.filePath(QStringLiteral("calls.txt")));
        if (!calls.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString writeProgram(const QString &relative, const QByteArray &body, bool executable = true) const
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(body);
        file.close();
        file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       : QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MyThemApp::loadFonts();
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        QVERIFY(m_dir.isValid());
        QVERIFY(!PlayerSurface::openGlAvailable());

        const QString movie = TestMedia::movie(m_dir.path());
        QVERIFY2(!movie.isEmpty(), "ffmpeg could not make the test clip");
        m_server.serve(QStringLiteral("/trailers/clip.mkv"), TestMedia::read(movie), "video/x-matroska");

        // The backdrop: a picture of two strong colours, so that it shows in the screenshots.
        QImage backdrop(640, 360, QImage::Format_RGB32);
        QPainter painter(&backdrop);
        QLinearGradient gradient(0, 0, 640, 360);
        gradient.setColorAt(0, QColor(0x1E, 0x6F, 0xD9));
        gradient.setColorAt(1, QColor(0xF2, 0xA9, 0x00));
        painter.fillRect(backdrop.rect(), gradient);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        backdrop.save(&buffer, "PNG");
        m_server.serve(QStringLiteral("/images/backdrop.png"), png, "image/png");
        m_backdropUrl = m_server.baseUrl().toString() + QStringLiteral("/images/backdrop.png");

        // The engine's youtube-dl hook runs this in place of yt-dlp: it tells its version, and for
        // the JSON dump it records its arguments and prints the prepared answer.
        const QByteArray dir = QFile::encodeName(m_dir.path());
        m_fakeYtdlp = writeProgram(QStringLiteral("bin/yt-dlp"),
                                   "#!/bin/sh\n"
                                   "if [ \"$1\" = \"--version\" ]; then echo 2026.12.01; exit 0; fi\n"
                                   "for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done > '" + dir + "/calls.txt'\n"
                                   "cat '" + dir + "/answer.json'\n");
        QVERIFY(!m_fakeYtdlp.isEmpty());
        m_settings = {m_fakeYtdlp, m_dir.path(), "null"};
        TrailerPlayer::setFactory([this] {
            ++m_created;
            return std::make_unique<MpvTrailerPlayer>(m_settings);
        });
    }

    void cleanupTestCase()
    {
        TrailerPlayer::setFactory({});
        SystemInterface::setBackend(nullptr);
    }

    void init()
    {
        m_created = 0;
        SystemInterface::clearRequests();
    }

    // Only the 11-character id form reaches a player; anything else gets the error view and no
    // player is ever made for it.
    void videoIdForm_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain id") << "dQw4w9WgXcQ" << true;
        QTest::newRow("dash and underscore") << "a-b_C-d_9Z0" << true;
        QTest::newRow("too short") << "abc" << false;
        QTest::newRow("path climbing") << "../../etc/pas" << false;
        QTest::newRow("twelve characters") << "dQw4w9WgXcQx" << false;
        QTest::newRow("eleven with a slash") << "dQw4w9W/XcQ" << false;
        QTest::newRow("eleven with a query") << "dQw4w9?t=1Q" << false;
        QTest::newRow("eleven with a comma") << "dQw4w9W,XcQ" << false;
        QTest::newRow("eleven with a space") << "dQw4w9W XcQ" << false;
        QTest::newRow("eleven, non-ASCII letter") << QString::fromUtf8("dQw4w9WéXcQ") << false;
        QTest::newRow("empty") << "" << false;
    }
    void videoIdForm()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(TrailerPlayer::isVideoId(id), valid);
        QCOMPARE(TrailerPlayer::shortLink(id), valid ? "https://youtu.be/" + id : QString());
        if (valid) return;

        // The engine player refuses it by itself as well, without making an engine.
        MpvTrailerPlayer player(m_settings);
        QVERIFY(!player.open(id));
        QVERIFY(!player.controller());
        QCOMPARE(player.phase(), TrailerPlayer::Phase::Failed);

        Shell shell(false);
        auto done = std::make_shared<bool>(false);
        DialogTrailerYoutube *dialog = shell.open(id, m_backdropUrl, QStringLiteral("Film"), done);
        QCOMPARE(m_created, 0);
        QVERIFY(!dialog->player());
        QVERIFY(dialog->playerView()->showsError());
        QVERIFY(!dialog->playerView()->showsBackdrop());
        // Play does nothing; close still works.
        shell.key(Qt::Key_Return);
        QCOMPARE(dialog->playButton()->label(), i18n::tr("play"));
        shell.key(Qt::Key_Right);
        shell.key(Qt::Key_Return);
        QTRY_VERIFY(*done);
        QVERIFY(!shell.nav->isDialogOpen());
        QVERIFY(lastCall().isEmpty());
    }

    // The hook's program is a setting: an absolute executable path, or a name found on PATH; a path
    // that would break the engine's option lists, or is not an executable file, is refused.
    void ytdlProgramSetting_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        const QString fake = m_dir.filePath("bin/yt-dlp");
        QTest::newRow("absolute fake") << fake << fake;
        QTest::newRow("empty: yt-dlp on PATH") << "" << QStandardPaths::findExecutable("yt-dlp");
        QTest::newRow("bare name looked up") << "sh" << QStandardPaths::findExecutable("sh");
        QTest::newRow("missing file") << m_dir.filePath("bin/none") << "";
        QTest::newRow("not executable") << writeProgram("bin/plain", "#!/bin/sh\n", false) << "";
        QTest::newRow("folder") << m_dir.filePath("bin") << "";
        QTest::newRow("comma in path") << writeProgram("a,b/yt-dlp", "#!/bin/sh\n") << "";
        QTest::newRow("colon in path") << writeProgram("a:b/yt-dlp", "#!/bin/sh\n") << "";
        // Only Windows lists programs with ";".
        const QString semicolon = writeProgram("a;b/yt-dlp", "#!/bin/sh\n");
        QTest::newRow("semicolon in path") << semicolon << semicolon;
        QTest::newRow("relative path") << "bin/yt-dlp" << "";
    }
    void ytdlProgramSetting()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        QCOMPARE(MpvTrailerPlayer::resolveYtdlPath(configured), expected);
        if (!expected.isEmpty()) {
            const MpvProfile profile = MpvTrailerPlayer::profile(m_settings, expected);
            QCOMPARE(profile.value("script-opts"),
                     "ytdl_hook-try_ytdl_first=yes,ytdl_hook-ytdl_path=" + QFile::encodeName(expected));
            QCOMPARE(profile.value("ytdl"), QByteArray("yes"));
            return;
        }
        // No usable program: the player fails without an engine.
        MpvTrailerPlayer::Settings settings = m_settings;
        settings.ytdlPath = configured;
        MpvTrailerPlayer player(settings);
        QVERIFY(!player.open(QStringLiteral("dQw4w9WgXcQ")));
        QVERIFY(!player.controller());
        QCOMPARE(player.phase(), TrailerPlayer::Phase::Failed);
    }

    // What the engine's option lists split on: "," always, and the list separator of the
    // platform (";" on Windows, where every absolute path holds ":"; ":" elsewhere).
    void hookOptionPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("fits");
        const QChar windows(';');
        const QChar elsewhere(':');
        QTest::newRow("windows drive") << "C:\\Program Files\\yt-dlp\\yt-dlp.exe" << windows << true;
        QTest::newRow("windows drive, forward slashes") << "C:/Tools/yt-dlp.exe" << windows << true;
        QTest::newRow("windows, semicolon") << "C:\\Tools;Old\\yt-dlp.exe" << windows << false;
        QTest::newRow("windows, comma") << "C:\\a,b\\yt-dlp.exe" << windows << false;
        QTest::newRow("unix") << "/usr/local/bin/yt-dlp" << elsewhere << true;
        QTest::newRow("unix, colon") << "/opt/a:b/yt-dlp" << elsewhere << false;
        QTest::newRow("unix, semicolon") << "/opt/a;b/yt-dlp" << elsewhere << true;
        QTest::newRow("unix, comma") << "/opt/a,b/yt-dlp" << elsewhere << false;
        QTest::newRow("unix, line break") << "/opt/a\nb/yt-dlp" << elsewhere << false;
    }
    void hookOptionPaths()
    {
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(bool, fits);
        QCOMPARE(MpvTrailerPlayer::fitsHookOptions(path, separator), fits);
        if (separator == QDir::listSeparator()) QCOMPARE(MpvTrailerPlayer::fitsHookOptions(path), fits);
    }

    // The whole road: the hook asks the fake for the short link in the three qualities, the trailer
    // waits for play with Play focused, OK plays it to a real decoded frame, OK again pauses, and
    // closing lets go of the engine.
    void playsThroughTheHook_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("english") << false;
        QTest::newRow("arabic") << true;
    }
    void playsThroughTheHook()
    {
        QFETCH(bool, rtl);
        const QString lang = rtl ? QStringLiteral("ar") : QStringLiteral("en");
        answerWith(QStringLiteral("/trailers/clip.mkv"));
        Shell shell(rtl);
        auto done = std::make_shared<bool>(false);
        const QString title = rtl ? QString::fromUtf8("مغامرات الفضاء: الرحلة الكبرى إلى أبعد نجم في المجرة")
                                  : QStringLiteral("Space Adventures: The Great Journey to the Farthest Star");
        DialogTrailerYoutube *dialog = shell.open(QStringLiteral("dQw4w9WgXcQ"), m_backdropUrl, title, done);
        QCOMPARE(m_created, 1);
        QCOMPARE(QApplication::focusWidget(), dialog);
        QCOMPARE(dialog->focusedButton(), DialogTrailerYoutube::kPlayPause);
        QVERIFY(dialog->playButton()->isFocused());
        QVERIFY(!dialog->closeButton()->isFocused());
        QCOMPARE(dialog->playButton()->label(), i18n::tr("play"));
        QCOMPARE(dialog->geometry().center(), shell.nav->rect().center());
        QVERIFY(dialog->x() >= 24);

        auto *player = qobject_cast<MpvTrailerPlayer *>(dialog->player());
        QVERIFY(player);
        QPointer<MpvVideoController> controller = player->controller();
        QVERIFY(controller);
        QTRY_COMPARE_WITH_TIMEOUT(player->phase(), TrailerPlayer::Phase::Ready, 20000);
        const QStringList call = lastCall();
        const int format = call.indexOf("--format");
        QVERIFY2(format >= 0 && format + 1 < call.size(), qPrintable(call.join(' ')));
        QCOMPARE(call.at(format + 1), QString::fromLatin1(MpvProfile::kTrailerFormat));
        QCOMPARE(call.mid(call.size() - 2), (QStringList{"--", "https://youtu.be/dQw4w9WgXcQ"}));

        // No automatic start: it stays paused at the beginning, the backdrop in its place.
        QTest::qWait(600);
        QVERIFY(!player->isPlaying());
        // The engine's start (paused, at the stream's start) is over once it no longer seeks; a
        // loaded machine may take longer than the wait above. The position it then holds has
        // reached the player.
        MpvEngine *engine = controller->engine();
        QVERIFY(engine);
        QTRY_COMPARE_WITH_TIMEOUT(engine->propertyText("seeking"), QByteArray("no"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(player->value().position.count() -
                                          std::llround(engine->propertyText("time-pos").toDouble() * 1000)) <= 1,
                                 20000);
        // Still at the stream's first timestamp, and not moving.
        const auto firstPosition = player->value().position;
        QVERIFY(firstPosition < 100ms);
        QTest::qWait(300);
        QCOMPARE(player->value().position, firstPosition);
        QVERIFY(!SystemInterface::isScreenKeptOn());
        QTRY_VERIFY(dialog->playerView()->showsBackdrop());
        Screenshot::save(&shell.window, "trailer-dialog-" + lang + "-ready");

        shell.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->playerView()->hasStarted(), 20000);
        QTRY_COMPARE(dialog->playButton()->label(), i18n::tr("pause"));
        QVERIFY(!dialog->playerView()->showsBackdrop());
        MpvSoftwareSurface *surface = softwareSurface(dialog);
        QVERIFY(surface);
        QTRY_VERIFY_WITH_TIMEOUT(surface->hasFrame() && colours(surface->frame()) > 8, 20000);
        QVERIFY(SystemInterface::isScreenKeptOn());
        dialog->playerView()->setControlsVisible(true);
        QTRY_VERIFY(player->value().position > 1500ms);
        const QImage shot(Screenshot::save(&shell.window, "trailer-dialog-" + lang + "-playing"));
        const QRect picture = dialog->playerView()->videoView()->pictureRect().translated(
            dialog->playerView()->mapTo(&shell.window, QPoint(0, 0)));
        QVERIFY(colours(shot.copy(picture)) > 8);

        // OK again pauses; the footer follows once the engine has taken it.
        shell.key(Qt::Key_Return);
        QTRY_COMPARE(dialog->playButton()->label(), i18n::tr("play"));
        QTRY_VERIFY(!player->isPlaying());
        // Forward to close: the play button goes faint (red on the panel), close takes the ring.
        shell.key(rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(dialog->focusedButton(), DialogTrailerYoutube::kClose);
        QTest::qWait(200);
        Screenshot::save(&shell.window, "trailer-dialog-" + lang + "-close-focused");

        shell.key(Qt::Key_Escape);
        QTRY_VERIFY(*done);
        QVERIFY(!shell.nav->isDialogOpen());
        QTRY_VERIFY(!controller);
        QVERIFY(!SystemInterface::isScreenKeptOn());
    }

    // A trailer whose stream cannot be read shows the player's error view; close still works.
    void unplayableTrailerShowsTheErrorView()
    {
        answerWith(QStringLiteral("/trailers/missing.mkv"));
        Shell shell(true);
        auto done = std::make_shared<bool>(false);
        DialogTrailerYoutube *dialog = shell.open(QStringLiteral("a-b_C-d_9Z0"), QString(), QString(), done);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->player()->phase(), TrailerPlayer::Phase::Failed, 20000);
        QVERIFY(dialog->playerView()->showsError());
        QVERIFY(!lastCall().isEmpty());
        QTest::qWait(50);
        Screenshot::save(&shell.window, "trailer-dialog-ar-error");
        shell.key(Qt::Key_Return);
        QCOMPARE(dialog->playButton()->label(), i18n::tr("play"));
        QVERIFY(!dialog->player()->isPlaying());
        shell.key(Qt::Key_Back);
        QTRY_VERIFY(*done);
    }

    // Forward and backward between the two buttons (mirrored under right-to-left); every key the
    // dialog does not use is passed on.
    void keys_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("expected");
        const int L = Qt::Key_Left, R = Qt::Key_Right;
        QTest::newRow("ltr right: close") << false << QList<int>{R} << 1;
        QTest::newRow("ltr left on play: stays") << false << QList<int>{L} << 0;
        QTest::newRow("ltr right, left: play") << false << QList<int>{R, L} << 0;
        QTest::newRow("ltr right twice: close") << false << QList<int>{R, R} << 1;
        QTest::newRow("rtl left: close") << true << QList<int>{L} << 1;
        QTest::newRow("rtl right on play: stays") << true << QList<int>{R} << 0;
        QTest::newRow("rtl right from close: play") << true << QList<int>{L, R} << 0;
    }
    void keys()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<int>, keys);
        QFETCH(int, expected);
        Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
        DialogTrailerYoutube dialog(QStringLiteral("abc"));
        dialog.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Straight to the dialog's own handler (QWidget's event() is public through QObject).
        QObject *target = &dialog;
        for (int key : keys) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QVERIFY(target->event(&press));
            QVERIFY(press.isAccepted());
        }
        QCOMPARE(dialog.focusedButton(), expected);
        QCOMPARE(dialog.playButton()->isFocused(), expected == 0);
        QCOMPARE(dialog.closeButton()->isFocused(), expected == 1);
        // The footer follows the reading direction: play/pause on the start side.
        dialog.resize(560, dialog.heightForWidth(560));
        QCOMPARE(dialog.playButton()->x() < dialog.closeButton()->x(), !rtl);
        QCOMPARE(dialog.closeBoxRect().x() > dialog.badgeRect().x(), !rtl);

        // Not used: passed on, and the focus stays.
        for (int key : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Tab), int(Qt::Key_A)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            target->event(&press);
            QVERIFY2(!press.isAccepted(), qPrintable(QKeySequence(key).toString()));
        }
        // A held key's repeats are not key-downs.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        target->event(&repeat);
        QVERIFY(!repeat.isAccepted());
        QCOMPARE(dialog.focusedButton(), expected);
    }

    // Every close action ends the dialog once and lets go of the player.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("back key") << "back";
        QTest::newRow("ok on close") << "ok";
        QTest::newRow("game pad A on close") << "pad";
        QTest::newRow("close box") << "box";
        QTest::newRow("close button") << "button";
        QTest::newRow("tap outside") << "outside";
    }
    void closing()
    {
        QFETCH(QString, how);
        answerWith(QStringLiteral("/trailers/clip.mkv"));
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto done = std::make_shared<bool>(false);
        DialogTrailerYoutube *dialog = shell.open(QStringLiteral("dQw4w9WgXcQ"), QString(), QString(), done);
        QPointer<MpvVideoController> controller = qobject_cast<MpvTrailerPlayer *>(dialog->player())->controller();
        QVERIFY(controller);
        int closedSignals = 0;
        connect(dialog, &DialogTrailerYoutube::closed, this, [&closedSignals] { ++closedSignals; });

        if (how == "escape") shell.key(Qt::Key_Escape);
        else if (how == "back") shell.key(Qt::Key_Back);
        else if (how == "ok") {
            shell.key(Qt::Key_Right);
            shell.key(Qt::Key_Enter);
        } else if (how == "pad") {
            shell.key(Qt::Key_Right);
            shell.gamePadA();
        } else if (how == "box") QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->closeBoxRect().center());
        else if (how == "button") QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else QTest::mouseClick(shell.nav->topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));

        QTRY_VERIFY(*done);
        QVERIFY(!shell.nav->isDialogOpen());
        QCOMPARE(closedSignals, how == "outside" ? 0 : 1);
        // Released on every road, the tap outside too (the dialog is gone then).
        QTRY_VERIFY_WITH_TIMEOUT(!controller, 20000);
    }

    // A tap on the panel, or on the player, keeps the dialog open.
    void tapsInsideDoNotClose()
    {
        answerWith(QStringLiteral("/trailers/clip.mkv"));
        Shell shell(false);
        QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
        auto done = std::make_shared<bool>(false);
        DialogTrailerYoutube *dialog = shell.open(QStringLiteral("dQw4w9WgXcQ"), QString(), QString(), done);
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(dialog->width() / 2, 8));
        // The tap lands on what lies over the picture: the player's own controls.
        QWidget *over = dialog->playerView()->childAt(20, 20);
        QVERIFY(over);
        QTest::mouseClick(over, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(dialog->playerView()->controlsVisible());
        QTest::qWait(50);
        QVERIFY(!*done);
        QVERIFY(shell.nav->isDialogOpen());
        QCOMPARE(QApplication::focusWidget(), dialog);

        // The player's own play button starts the trailer without redrawing the footer; the
        // footer follows at the dialog's next redraw, a focus move.
        auto *cover = qobject_cast<DialogTrailerPlayerCover *>(over);
        QVERIFY(cover);
        QTest::mouseClick(cover, Qt::LeftButton, {}, cover->playButtonRect().center().toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->player()->isPlaying(), 20000);
        QTest::qWait(100);
        QCOMPARE(dialog->playButton()->label(), i18n::tr("play"));
        shell.key(Qt::Key_Right);
        QCOMPARE(dialog->playButton()->label(), i18n::tr("pause"));
        QCOMPARE(dialog->playButton()->icon(), char32_t(0xf04c));
        shell.key(Qt::Key_Escape);
        QTRY_VERIFY(*done);
    }
};

QTEST_MAIN(tst_DialogTrailerYoutube)
#include "tst_DialogTrailerYoutube.moc"
