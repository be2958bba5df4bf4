#pragma once
// One test's world for the child's activity screens: a fresh store with a device token, the
// loopback backend, the selected-child holder, a picture server, a test clock for the games'
// waits and a 1280 × 720 window whose navigator follows the language.
#include "helpers/Translator.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/Units.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/locale/LocaleApi.h"
#include "support/AppHolders.h"
#include "support/LoopbackBackend.h"
#include "support/ScriptServer.h"
#include "support/SoundRecorder.h"
#include "support/ui/PngBytes.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

struct KidActivityWorld : LoopbackBackend {
    SoundRecorder sounds;
    AppHolders holders;
    ScriptServer pictures;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    QWidget window;
    Navigator *nav = nullptr;

    explicit KidActivityWorld(const QString &language, bool token = true)
    {
        store->write(QStringLiteral("language_code"), language.toStdString());
        if (token) LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
        Clock::setInstance(clock);
        NetworkImageLoader::instance().clearMemoryCache();
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        server.script("POST", QStringLiteral("/api/family-members/5/usage-sessions"), ScriptReply::json("{}"));
        nav = TestWindow::followingLanguage(window);
        Translator::instance().setLocale(localeFromCode(language));
        nav->addRoute(QStringLiteral("/welcome"), StandInPage::builder());
        nav->replaceAllNamed(QStringLiteral("/welcome"));
        [[maybe_unused]] const bool shown = TestWindow::showActive(window);
    }
    ~KidActivityWorld()
    {
        nav->replaceAllNamed(QStringLiteral("/welcome"));
        Clock::setInstance(nullptr);
        Units::setWindow(nullptr);
    }

    static FamilyMember child()
    {
        FamilyMember member;
        member.id = 5;
        member.name = QStringLiteral("Yusuf");
        return member;
    }
    void select(const FamilyMember &member) { holders.get<SelectedChildCubit>()->select(member); }

    // A small picture of one colour, as a picture server hands it out.
    static QByteArray picture(QColor colour)
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(colour);
        QPainter p(&image);
        p.setBrush(Qt::white);
        p.drawEllipse(16, 16, 32, 32);
        return pngBytes(image);
    }
    ScriptReply png(QColor colour, int delayMs = 0) const
    {
        ScriptReply r;
        r.body = picture(colour);
        r.contentType = "image/png";
        r.delayMs = delayMs;
        return r;
    }
    QString pictureUrl(const QString &path) const { return pictures.baseUrl().toString() + path; }

    // Pushes a page and waits until it has the keys.
    template <class P>
    P *push(P *page)
    {
        DetachedTask::start(nav->push(page));
        [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return page->hasFocus(); }, 20000);
        return page;
    }

    // One key as the remote would send it: to whatever has the focus.
    void key(int k)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, Qt::Key(k));
    }
    void keys(const QList<int> &ks)
    {
        for (int k : ks) key(k);
    }

    QList<RecordedRequest> usageReports() const
    {
        return server.requestsTo(QStringLiteral("/api/family-members/5/usage-sessions"));
    }

    // The window loses and regains activation, as when another window came in between.
    void deactivateAndReturn()
    {
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        [[maybe_unused]] bool away = QTest::qWaitForWindowActive(&other);
        other.hide();
        window.activateWindow();
        [[maybe_unused]] bool back = QTest::qWaitForWindowActive(&window);
    }
};
