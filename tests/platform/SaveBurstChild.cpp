// The process that the store's kill test starts and kills: it opens both containers in the given
// folders and saves the device session and the favourites in bursts until it is killed.
//   SaveBurstChild <documents folder> <key folder> <seed>
// Prints "ready <n>" with the newest save number it found, then, after every save that reached a
// data file, "app <n>" or "favorites <n>" with the number that save holds.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "support/SaveBurst.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace {

void report(const char *what, std::optional<int> n)
{
    // One write per line, so the reader never sees half a line from a killed process.
    std::fprintf(stdout, "%s %d\n", what, n.value_or(-1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: SaveBurstChild <documents folder> <key folder> <seed>\n");
        return 2;
    }
    KeyValueStore::setFolder(args.at(1));
    Protector::setKeyFolder(args.at(2));
    KeyValueStore *session = QCoro::waitFor(KeyValueStore::open(QStringLiteral("app")));
    KeyValueStore *favorites = QCoro::waitFor(KeyValueStore::open(QStringLiteral("favorites")));

    QObject::connect(session, &KeyValueStore::saved, session, [] { report("app", SaveBurst::sessionNumber()); });
    QObject::connect(favorites, &KeyValueStore::saved, favorites,
                     [] { report("favorites", SaveBurst::favoritesNumber()); });

    int n = qMax(SaveBurst::sessionNumber().value_or(0), SaveBurst::favoritesNumber().value_or(0));
    report("ready", n);

    // Bursts of 1 to 30 saves, each in its own turn of the event loop, then a pause of 0 to 3 ms,
    // so that kills find the data files and the backups in every stage.
    QRandomGenerator random(args.at(3).toUInt());
    int left = 0;
    std::function<void()> turn;
    turn = [&] {
        SaveBurst::write(++n);
        if (--left > 0) {
            QTimer::singleShot(0, &app, turn);
        } else {
            left = random.bounded(1, 31);
            QTimer::singleShot(random.bounded(0, 4), &app, turn);
        }
    };
    QTimer::singleShot(0, &app, turn);
    return app.exec();
}
