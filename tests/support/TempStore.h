#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

class KeyValueStore;

// A fresh store for one test: the container files and the protector's key live in a temporary
// folder, and every open container is forgotten on destruction.
//
//   TempStore store;
//   KeyValueStore *app = store.awaitOpen();        // or: co_await store.open("favorites")
//   ...
//   store.flush();                                 // files now hold every write
//
// Compare saveCount() differences: opening a new or damaged container schedules one save itself.
class TempStore final {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore &) = delete;
    TempStore &operator=(const TempStore &) = delete;

    QString folder() const;
    // Folder of the protector's key file.
    QString keyFolder() const;
    // Full path of a file of the store folder, such as "app.gs".
    QString path(const QString &fileName) const;
    // Test set-up and checks of the files themselves (an absent file reads as empty).
    void writeFile(const QString &fileName, const QByteArray &bytes) const;
    QByteArray readFile(const QString &fileName) const;

    QCoro::Task<KeyValueStore *> open(const QString &name = QStringLiteral("app"));
    // Opens and waits (tests only: runs a local event loop until the container is in memory).
    KeyValueStore *awaitOpen(const QString &name = QStringLiteral("app"));
    // Waits until every scheduled save of the container is on disk; by default of "app",
    // "favorites" and every container opened through this fixture.
    void flush(const QString &name = QString());
    // Forgets the open containers, so that the next open reads the files again (the key stays).
    void reopenAll();

private:
    QTemporaryDir m_dir;
    QSet<QString> m_names{QStringLiteral("app"), QStringLiteral("favorites")};
};
